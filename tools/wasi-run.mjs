// Runs a WebAssembly command module under node's WASI, its standard output
// and exit status as a native program's.
// Usage: node tools/wasi-run.mjs MODULE [--dir GUEST=HOST]... -- ARGS...
import { WASI } from 'node:wasi';
import fs from 'node:fs';

const [wasm, ...rest] = process.argv.slice(2);
const preopens = {};
let i = 0;
for (; i < rest.length && rest[i] !== '--'; i += 2) {
  if (rest[i] !== '--dir' || !rest[i + 1] || !rest[i + 1].includes('=')) {
    console.error(`wasi-run: expected --dir GUEST=HOST, got '${rest[i]}'`);
    process.exit(2);
  }
  const at = rest[i + 1].indexOf('=');
  preopens[rest[i + 1].slice(0, at)] = rest[i + 1].slice(at + 1);
}
const args = rest.slice(i + 1);
const wasi = new WASI({ version: 'preview1', args: ['module', ...args], preopens, returnOnExit: true });
WebAssembly.instantiate(fs.readFileSync(wasm), wasi.getImportObject()).then(({ instance }) => {
  process.exitCode = wasi.start(instance);
});
