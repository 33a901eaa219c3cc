// The proxy every browser of the tests is started with: a server on
// 127.0.0.1 that forwards nothing. It writes down each request that reaches
// it ("GET http://host/path" for plain HTTP, "CONNECT host:port" for an
// encrypted one) and refuses it, so that whatever a browser or a page tries
// to reach, loopback included, is seen and goes nowhere.
import { createServer } from 'node:net';

export async function startProxy() {
  const seen = [];
  const sockets = new Set();
  const server = createServer((socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
    socket.on('error', () => {});
    let head = '';
    socket.on('data', (d) => {
      if (head === null) return;
      head += d.toString('latin1');
      const end = head.indexOf('\r\n');
      if (end < 0 && head.length < 8192) return;
      const [method = '?', target = ''] = head.slice(0, end < 0 ? 200 : end).split(' ');
      seen.push(`${method} ${target.slice(0, 120)}`);
      head = null;
      socket.end('HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n');
    });
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    address: `127.0.0.1:${server.address().port}`,
    // Every request that reached the proxy, in order.
    seen,
    async close() {
      for (const s of sockets) s.destroy();
      await new Promise((done) => server.close(done));
    },
  };
}
