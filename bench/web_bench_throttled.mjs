// The page's cold start over a slow link in headless Chromium (Debian's):
// Chromium's own throttling (CDP's Network.emulateNetworkConditions) of a
// "Fast 3G" and a "Slow 3G" link, a fresh profile for every load (nothing
// cached, no service worker). From the document's first byte
// (responseStart) to the loading text painted (first-contentful-paint; the
// text is the document's only content) and to the window ready (the
// moment html[data-ready="true"] is set, as the page's own clock reads it
// in a MutationObserver of an init script), and from the outside: Node's
// clock from the navigation's start to Playwright's seeing the window
// ready. Medians of N runs per link, the links by turns.
//
//   node bench/web_bench_throttled.mjs URL [N]    (default 7; bench/web_bench_throttled.sh serves the page and runs it)
import { chromium } from '../web/node_modules/playwright/index.mjs';

const url = process.argv[2];
const runs = Number(process.argv[3] ?? 7);
// Throughputs in bytes per second, latencies in milliseconds (Chromium's DevTools presets).
const kLinks = [
  { name: 'Fast 3G (1.6 Mbit/s down, 750 kbit/s up, 150 ms)', latency: 150, down: 1.6e6 / 8, up: 750e3 / 8 },
  { name: 'Slow 3G (400 kbit/s down and up, 400 ms)', latency: 400, down: 400e3 / 8, up: 400e3 / 8 },
];
const browser = await chromium.launch({ executablePath: process.env.KB_CHROMIUM ?? '/usr/bin/chromium', chromiumSandbox: false });
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

async function load(link) {
  const context = await browser.newContext({ locale: 'de-DE', viewport: { width: 688, height: 452 } });
  try {
    const page = await context.newPage();
    await page.addInitScript(() => {
      // The document still empty: its root element's attribute seen through the whole tree.
      new MutationObserver((changes, observer) => {
        if (document.documentElement?.dataset.ready !== 'true') return;
        window.kbReadyAt = performance.now();
        observer.disconnect();
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-ready'] });
    });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: link.latency, downloadThroughput: link.down, uploadThroughput: link.up,
    });
    const start = Date.now();
    await page.goto(url, { waitUntil: 'commit', timeout: 120_000 });
    await page.waitForSelector('html[data-ready="true"]', { state: 'attached', timeout: 120_000 });
    const outside = Date.now() - start;
    const inside = await page.evaluate(() => {
      const navigation = performance.getEntriesByType('navigation')[0];
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      const bytes = [navigation, ...performance.getEntriesByType('resource')]
        .filter((e) => e.responseEnd <= window.kbReadyAt).reduce((s, e) => s + e.transferSize, 0);
      // The stylesheet, which holds the first paint back.
      const style = performance.getEntriesByType('resource').find((e) => e.name.endsWith('/kurvenblick.css'));
      return { firstByte: navigation.responseStart, painted: paint?.startTime, ready: window.kbReadyAt, bytes, style: style.responseEnd };
    });
    if (inside.painted === undefined) throw new Error('no first-contentful-paint before the window was ready');
    return { ...inside, outside };
  } finally {
    await context.close();
  }
}

const results = kLinks.map(() => []);
for (let i = 0; i < runs; ++i)
  for (const [k, link] of kLinks.entries()) results[k].push(await load(link));
await browser.close();

for (const [k, link] of kLinks.entries()) {
  const r = results[k];
  const m = (f) => median(r.map(f)).toFixed(0);
  console.log(`${link.name}, medians of ${runs} cold loads:\n` +
              `  navigation start to the document's first byte: ${m((t) => t.firstByte)} ms\n` +
              `  first byte to the stylesheet loaded: ${m((t) => t.style - t.firstByte)} ms\n` +
              `  first byte to the loading text painted: ${m((t) => t.painted - t.firstByte)} ms\n` +
              `  first byte to the window ready (the page's clock): ${m((t) => t.ready - t.firstByte)} ms\n` +
              `  navigation to the window ready, from outside (Node's clock): ${m((t) => t.outside)} ms\n` +
              `  bytes over the link until ready: ${m((t) => t.bytes)}`);
}
