// The page's server: each text and WebAssembly file as a Brotli or gzip
// copy to a browser that accepts one, as it is to any other; a malformed
// address refused without the server going down.
import { get } from 'node:http';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { test, expect, open } from './helpers.mjs';

// The response's status, headers and body as sent, nothing decoded.
function fetchRaw(url, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const request = get(url, { headers: { 'Accept-Encoding': acceptEncoding } }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
      response.on('error', reject);
    });
    request.on('error', reject);
    request.setTimeout(10_000, () => request.destroy(new Error(`no answer from ${url} within 10 s`)));
  });
}

test('precompressed copies to a browser that accepts them, the file itself to any other', async ({ baseURL }) => {
  for (const path of ['', 'index.html', 'kurvenblick_core.wasm', 'kurvenblick_core.mjs', 'main.js', 'kurvenblick.css', 'manifest.webmanifest']) {
    const url = new URL(path, baseURL).href;
    const plain = await fetchRaw(url, 'identity');
    expect(plain.status, path).toBe(200);
    expect(plain.headers['content-encoding'], path).toBeUndefined();
    expect(plain.headers.vary, path).toBe('Accept-Encoding');
    const br = await fetchRaw(url, 'gzip, deflate, br');
    expect([br.headers['content-encoding'], brotliDecompressSync(br.body).equals(plain.body)], path).toEqual(['br', true]);
    expect(br.body.length, path).toBeLessThan(plain.body.length);
    for (const accept of ['gzip', 'br;q=0, gzip;q=0.8']) {
      const gz = await fetchRaw(url, accept);
      expect([gz.headers['content-encoding'], gunzipSync(gz.body).equals(plain.body)], `${path} (${accept})`).toEqual(['gzip', true]);
    }
    expect((await fetchRaw(url, 'br;q=0, gzip;q=0')).headers['content-encoding'], path).toBeUndefined();
  }
  // A picture, compressed already, goes as it is.
  const png = await fetchRaw(new URL('mainicon_32.png', baseURL).href, 'br, gzip');
  expect([png.status, png.headers['content-encoding']]).toEqual([200, undefined]);
  // An address that is no UTF-8 is refused; the server serves on.
  expect((await fetchRaw(new URL('/%E0%A4%A', baseURL).href, 'br')).status).toBe(400);
  expect((await fetchRaw(baseURL, 'br')).status).toBe(200);
});

test('the browser loads the page from the compressed copies', async ({ page }) => {
  await open(page);
  const sizes = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((e) => e.name.endsWith('.wasm') || e.name.endsWith('main.js'))
    .map((e) => [e.name.split('/').pop(), e.encodedBodySize, e.decodedBodySize]));
  expect(sizes.map(([name]) => name).sort()).toEqual(['kurvenblick_core.wasm', 'main.js']);
  for (const [name, encoded, decoded] of sizes) expect(encoded, name).toBeLessThan(decoded);
});
