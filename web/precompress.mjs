// Writes a Brotli (FILE.br) and a gzip (FILE.gz) copy beside each text and
// WebAssembly file of a built page, at the strongest settings, where the copy
// is smaller than the file: a server hands them to a browser that accepts
// them (web/serve.mjs does; nginx's gzip_static and brotli_static, or
// Apache's mod_rewrite with a Content-Encoding header, do likewise).
//
//   node web/precompress.mjs FOLDER
import { readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { extname, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const kCompressible = new Set(['.html', '.css', '.js', '.mjs', '.wasm', '.svg', '.json', '.webmanifest']);

const folder = process.argv[2];
if (!folder) {
  console.error('usage: node web/precompress.mjs FOLDER');
  process.exit(2);
}
let written = 0, before = 0, after = 0;
for (const name of (await readdir(folder)).sort()) {
  if (!kCompressible.has(extname(name))) continue;
  const path = join(folder, name);
  const body = await readFile(path);
  const copies = {
    br: brotliCompressSync(body, {
      params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY, [constants.BROTLI_PARAM_SIZE_HINT]: body.length },
    }),
    gz: gzipSync(body, { level: 9 }),
  };
  before += body.length;
  after += Math.min(body.length, copies.br.length);
  for (const [ending, copy] of Object.entries(copies)) {
    if (copy.length < body.length) {
      await writeFile(`${path}.${ending}`, copy);
      ++written;
    } else {
      await rm(`${path}.${ending}`, { force: true });
    }
  }
}
console.log(`precompressed ${written} copies: ${before} bytes of text and WebAssembly, ${after} as Brotli`);
