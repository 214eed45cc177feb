// Serves a folder on 127.0.0.1 with the types a page's modules and its
// WebAssembly need; nothing but files under the folder. A file's Brotli or
// gzip copy beside it (FILE.br, FILE.gz: web/precompress.mjs) goes to a
// browser that accepts that encoding, the file itself to any other and
// wherever the copy is older than the file (a file changed since).
//
//   node web/serve.mjs FOLDER [PORT]     (default port 8080; 0 takes a free one and prints it)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
};
// The encodings of the copies, the one that packs tighter first.
const kEncodings = [['br', '.br'], ['gzip', '.gz']];

// The encodings an Accept-Encoding header accepts (a quality of 0 refuses one).
function accepted(header = '') {
  const names = new Set();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) names.add(name);
  }
  return names;
}

const root = resolve(process.argv[2] ?? '.');
const port = Number(process.argv[3] ?? 8080);
const server = createServer(async (request, response) => {
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  } catch {
    response.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad address');
    return;
  }
  const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
  if (file !== root && !file.startsWith(root + sep)) {
    response.writeHead(403).end();
    return;
  }
  const headers = { 'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' };
  const encodings = accepted(request.headers['accept-encoding']);
  const changed = await stat(file).then((s) => s.mtimeMs, () => Infinity);
  for (const [encoding, ending] of kEncodings) {
    if (!encodings.has(encoding)) continue;
    try {
      if ((await stat(file + ending)).mtimeMs < changed) continue;
      const body = await readFile(file + ending);
      response.writeHead(200, { ...headers, 'Content-Encoding': encoding });
      response.end(body);
      return;
    } catch {
      // no such copy: the next encoding, or the file itself
    }
  }
  try {
    const body = await readFile(file);
    response.writeHead(200, headers);
    response.end(body);
  } catch {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
  }
});
server.listen(port, '127.0.0.1', () => console.log(`http://127.0.0.1:${server.address().port}/`));
