// Offline and installed: once loaded, the page starts and computes with its
// server stopped; its manifest makes it an app.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test, expect, calculate, rows, decodePng, kPageDir } from './helpers.mjs';

// A server of the page's own for this test, on a free port of 127.0.0.1.
async function serve(folder = kPageDir) {
  const server = spawn(process.execPath, ['serve.mjs', folder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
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
  const icon = async (src) => decodePng(await (await page.request.get(`/${src}`)).body());
  for (const { src, sizes } of manifest.icons) {
    const png = await icon(src);
    expect(`${png.width}x${png.height}`, src).toBe(sizes);
  }
  // Up to 512 pixels, and one a launcher may cut its own shape from: opaque
  // to its corners, where the plain one is clear.
  const large = manifest.icons.filter((i) => i.sizes === '512x512');
  expect(large.map((i) => i.purpose ?? 'any').sort()).toEqual(['any', 'maskable']);
  const maskable = await icon(large.find((i) => i.purpose === 'maskable').src);
  const plain = await icon(large.find((i) => i.purpose !== 'maskable').src);
  for (const [x, y] of [[0, 0], [511, 0], [0, 511], [511, 511]]) {
    expect(maskable.alpha(x, y), `the maskable icon at ${x},${y}`).toBe(255);
    expect(plain.alpha(x, y), `the plain icon at ${x},${y}`).toBe(0);
  }
  // Its curve's blue within the circle of 80 % that every mask keeps.
  let blueInside = 0, blueOutside = 0;
  for (let y = 0; y < 512; y += 2)
    for (let x = 0; x < 512; x += 2) {
      const [r, g, b] = maskable.pixel(x, y);
      if (b > 150 && r < 80 && g < 130) (Math.hypot(x - 255.5, y - 255.5) < 0.4 * 512 ? ++blueInside : ++blueOutside);
    }
  expect([blueInside > 100, blueOutside]).toEqual([true, 0]);

  // The page's head: its description, the browser's bar in the theme's
  // colour, and an opaque icon for a touch screen's home screen.
  await page.goto('/');
  await expect(page.locator('link[rel="manifest"]')).toHaveAttribute('href', 'manifest.webmanifest');
  expect((await page.locator('meta[name="description"]').getAttribute('content')).length).toBeGreaterThan(40);
  await expect(page.locator('meta[name="theme-color"]')).toHaveAttribute('content', manifest.theme_color);
  const touch = await icon(await page.locator('link[rel="apple-touch-icon"]').getAttribute('href'));
  expect([touch.width, touch.height, touch.alpha(0, 0)]).toEqual([180, 180, 255]);
});

test('a new build takes over at the next start, never in the middle of a session', async ({ browser }) => {
  const folder = await mkdtemp(join(tmpdir(), 'kurvenblick-build-'));
  await cp(kPageDir, folder, { recursive: true });
  const { server, url } = await serve(folder);
  const context = await browser.newContext();
  try {
    const first = await context.newPage();
    await first.goto(url);
    await expect(first.locator('html')).toHaveAttribute('data-ready', 'true');
    await first.evaluate(() => navigator.serviceWorker.ready);
    // Started again: now under the worker.
    await first.reload();
    await expect(first.locator('html')).toHaveAttribute('data-ready', 'true');
    expect(await first.evaluate(() => navigator.serviceWorker.controller !== null)).toBe(true);
    const caches = (page) => page.evaluate(() => caches.keys());
    const [old] = await caches(first);
    expect(old).toMatch(/^kurvenblick-[0-9a-f]{16}$/);
    // A new build on the server: its worker installs beside the old one and waits.
    const worker = join(folder, 'sw.js');
    await writeFile(worker, (await readFile(worker, 'utf8')).replace(old, 'kurvenblick-0000000000000002'));
    await first.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await expect.poll(() => first.evaluate(async () => Boolean((await navigator.serviceWorker.getRegistration()).waiting)),
                      { message: 'the new worker to wait' }).toBe(true);
    expect(await first.evaluate(() => navigator.serviceWorker.controller?.state)).toBe('activated');
    expect((await caches(first)).sort()).toEqual(['kurvenblick-0000000000000002', old].sort());
    // The session goes on under the old build.
    await first.locator('#bberechnungen').click();
    await first.close();
    // The next start is the new build's, and the old files are gone.
    const next = await context.newPage();
    await next.goto(url);
    await expect(next.locator('html')).toHaveAttribute('data-ready', 'true');
    await expect.poll(() => caches(next), { message: 'the old build\'s cache to go' }).toEqual(['kurvenblick-0000000000000002']);
  } finally {
    await context.close();
    server.kill();
    await rm(folder, { recursive: true, force: true });
  }
});

test('opened from a file, the page says it needs a web server', async ({ page }) => {
  await page.goto(`file://${join(process.cwd(), kPageDir, 'index.html')}`);
  await expect(page.locator('#no-start')).toBeVisible();
  await expect(page.locator('#no-start')).toContainText('file://');
  await expect(page.locator('html')).not.toHaveAttribute('data-ready', 'true');
});
