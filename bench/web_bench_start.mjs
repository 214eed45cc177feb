// Loading the page to its window ready (html[data-ready]) in headless
// Chromium, against a static page of the same controls and no WebAssembly
// (bench/web_start_anchor), by turns in one run: warm (the page's files
// from its service worker's cache, the anchor's from the browser's) and
// cold (a fresh profile each time), with what a cold load fetches.
//
//   node bench/web_bench_start.mjs PAGE_URL ANCHOR_URL [N]    (bench/web_bench_start.sh serves both)
import { chromium } from '../web/node_modules/playwright/index.mjs';

const [pageUrl, anchorUrl] = process.argv.slice(2, 4);
const runs = Number(process.argv[4] ?? 15);
const browser = await chromium.launch({ executablePath: process.env.KB_CHROMIUM ?? '/usr/bin/chromium', chromiumSandbox: false });
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// Milliseconds from the navigation's start to the window ready.
async function load(page, url) {
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]', { timeout: 30_000 });
  return page.evaluate(() => performance.now());
}

const warm = { page: [], anchor: [] }, cold = { page: [], anchor: [] }, fetched = {};
// Warm: each in a profile of its own, kept open, the loads by turns.
const warmed = {};
for (const [which, url] of [['page', pageUrl], ['anchor', anchorUrl]]) {
  const context = await browser.newContext({ viewport: { width: 688, height: 452 } });
  const page = await context.newPage();
  await load(page, url);
  if (which === 'page') await page.evaluate(() => navigator.serviceWorker.ready);
  await load(page, url);  // now under its worker
  warmed[which] = { context, page, url };
}
for (let i = 0; i < runs; ++i)
  for (const which of ['page', 'anchor']) warm[which].push(await load(warmed[which].page, warmed[which].url));
for (const { context } of Object.values(warmed)) await context.close();
for (let i = 0; i < runs; ++i)
  for (const [which, url] of [['page', pageUrl], ['anchor', anchorUrl]]) {
    const context = await browser.newContext({ viewport: { width: 688, height: 452 } });
    const page = await context.newPage();
    const bytes = [];
    page.on('response', async (r) => bytes.push([new URL(r.url()).pathname, (await r.body().catch(() => Buffer.alloc(0))).length]));
    cold[which].push(await load(page, url));
    if (i === 0) fetched[which] = bytes;
    await context.close();
  }
await browser.close();

for (const [name, t] of [['warm', warm], ['cold', cold]]) {
  console.log(`${name}: the page ${median(t.page).toFixed(1)} ms, the anchor ${median(t.anchor).toFixed(1)} ms, ` +
              `ratio ${(median(t.page) / median(t.anchor)).toFixed(2)} (medians of ${runs})`);
}
for (const [which, list] of Object.entries(fetched))
  console.log(`a cold load of the ${which} fetches ${list.length} files, ${list.reduce((s, [, n]) => s + n, 0)} bytes: ` +
              list.map(([p, n]) => `${p} ${n}`).join(', '));
