// The proxy every browser of the tests is started with: a server on
// 127.0.0.1 that forwards nothing. It writes down each request that reaches
// it ("GET http://host/path" for plain HTTP, "CONNECT host:port" for an
// encrypted one) and refuses it, so that whatever a browser or a page tries
// to reach, loopback included, is seen and goes nowhere. A test may give it
// a site of the test's own to answer itself (serve): a plain GET of that
// site is answered from the test's handler, nothing forwarded, and is not
// written down.
import { createServer } from 'node:net';

export async function startProxy() {
  const seen = [];
  const sockets = new Set();
  let site = null;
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
      head = null;
      const answer = method === 'GET' && site ? site(target) : null;
      if (answer) {
        const body = Buffer.from(answer.body);
        socket.end(Buffer.concat([Buffer.from(`HTTP/1.1 ${answer.status} ${answer.status === 200 ? 'OK' : 'Not Found'}\r\n` +
          `Content-Type: ${answer.type}\r\nContent-Length: ${body.length}\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n`), body]));
        return;
      }
      seen.push(`${method} ${target.slice(0, 120)}`);
      socket.end('HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n');
    });
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    address: `127.0.0.1:${server.address().port}`,
    // Every request that reached the proxy, in order.
    seen,
    // A site of the test's own: handler(target) gives { status, type, body }
    // for a request's absolute address, or null for one it does not know
    // (then refused and written down as any other); null: none.
    serve(handler) { site = handler; },
    async close() {
      for (const s of sockets) s.destroy();
      await new Promise((done) => server.close(done));
    },
  };
}
