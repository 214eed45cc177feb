// Opening the page at a link of a hundred tables of 100000 rows (ten
// million rows, the most a link restores) in headless Chromium (Debian's),
// beside opening the plain page: from the navigation to the window ready,
// and the restore itself (the clicks again and the list shown) as the page
// measures it; the medians of N runs, alternating.
//
//   node bench/web_bench_link.mjs URL [N]     (bench/web_bench_link.sh serves the page and runs it)
import { chromium } from '../web/node_modules/playwright/index.mjs';

const url = process.argv[2];
const runs = Number(process.argv[3] ?? 5);
const browser = await chromium.launch({ executablePath: process.env.KB_CHROMIUM ?? '/usr/bin/chromium', chromiumSandbox: false });
const context = await browser.newContext({ locale: 'de-DE', viewport: { width: 688, height: 452 } });
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

let link = 'kb1';
for (let k = 0; k < 100; ++k) link += `~%2C.!1!0!${k}!0!100000!1`;

const times = { plain: [], link: [], restore: [] };
for (let i = 0; i < runs; ++i) {
  for (const kind of ['plain', 'link']) {
    const page = await context.newPage();
    const start = Date.now();
    await page.goto(kind === 'link' ? `${url}#${link}` : url);
    await page.waitForSelector('html[data-ready="true"]', { timeout: 120_000 });
    times[kind].push(Date.now() - start);
    if (kind === 'link') {
      const [restore, rows] = await page.evaluate(() => [
        performance.getEntriesByName('kb-link-restore')[0]?.duration ?? NaN,
        Number(document.querySelector('#lb_wertetab [role="option"]')?.getAttribute('aria-setsize') ?? 0),
      ]);
      if (rows !== 100 * 100001) throw new Error(`the link restored ${rows} entries, not ${100 * 100001}`);
      times.restore.push(restore);
    }
    await page.close();
  }
}
await browser.close();
const ms = (v) => `${median(v).toFixed(0)} ms`;
console.log(`plain page, navigation to ready (median of ${runs}): ${ms(times.plain)}`);
console.log(`link of 100 x 100000 rows, navigation to ready:    ${ms(times.link)}`);
console.log(`  of that the restore (clicks and list shown):     ${ms(times.restore)}`);
