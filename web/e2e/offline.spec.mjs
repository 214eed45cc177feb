// Offline and installed: once loaded, the page starts and computes with its
// server stopped; its manifest makes it an app.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { test, expect, calculate, rows } from './helpers.mjs';

// A server of the page's own for this test, on a free port of 127.0.0.1.
async function serve() {
  const server = spawn(process.execPath, ['serve.mjs', '../build-web/dist', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const [line] = await Promise.race([
    once(server.stdout, 'data'),
    new Promise((_, reject) => setTimeout(() => reject(new Error('the server did not start within 10 s')), 10_000)),
  ]);
  return { server, url: String(line).trim() };
}

test('once loaded, the page starts and computes with the server stopped', async ({ page }) => {
  const { server, url } = await serve();
  try {
    await page.goto(url);
    await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
    // The worker has kept every file of the build.
    await page.evaluate(() => navigator.serviceWorker.ready);
  } finally {
    server.kill();
    await once(server, 'exit');
  }
  await expect.poll(() => fetch(url).then(() => 'up', () => 'down'), { message: 'the server to be down' }).toBe('down');
  await page.reload();
  await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
  await calculate(page, ['1', '2', '-3', '-2', '2', '0,5']);
  expect((await rows(page))[1]).toBe('-2,00 | -3,00 | -2,00');
});

test('the manifest names the app, shows it standalone, with icons of its own', async ({ page }) => {
  const response = await page.request.get('/manifest.webmanifest');
  expect(response.ok()).toBe(true);
  const manifest = await response.json();
  expect(manifest.name).toBe('Kurvenblick');
  expect(manifest.display).toBe('standalone');
  expect(manifest.start_url).toBe('./');
  expect(manifest.icons.length).toBeGreaterThan(0);
  for (const icon of manifest.icons) {
    const png = await (await page.request.get(`/${icon.src}`)).body();
    expect(png.subarray(1, 4).toString(), icon.src).toBe('PNG');
    const [width, height] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    expect(`${width}x${height}`, icon.src).toBe(icon.sizes);
  }
  await page.goto('/');
  await expect(page.locator('link[rel="manifest"]')).toHaveAttribute('href', 'manifest.webmanifest');
});
