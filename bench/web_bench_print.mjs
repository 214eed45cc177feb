// The largest worksheet the page prints (two tables of 100000 rows, the
// print limit), timed once: from Ctrl+P to the print call (the layer's
// layout, its SVGs put into the page; the browser's print stubbed), then
// Chromium's print to PDF of it.
//   node bench/web_bench_print.mjs URL    (the page served, e.g. by web/serve.mjs)
import { chromium } from '../web/node_modules/playwright/index.mjs';

const [url] = process.argv.slice(2);
const browser = await chromium.launch({ executablePath: process.env.KB_CHROMIUM ?? '/usr/bin/chromium', chromiumSandbox: false });
try {
  const page = await browser.newPage({ locale: 'de-DE' });
  await page.addInitScript(() => {
    window.kbPrints = 0;
    window.print = () => { window.kbPrints += 1; };
  });
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]', { timeout: 30000 });
  for (const [id, v] of [['e_a', '0,5'], ['e_b', '-2'], ['e_c', '-6'], ['e_x1', '-50000'], ['e_x2', '50000'], ['e_sw', '1']])
    await page.fill(`#${id}`, v);
  // Each click's rows in once the plot is painted again.
  const painted = () => page.evaluate(() => Number(document.querySelector('#pb_kurve').getAttribute('data-painted') ?? 0));
  for (let t = 0; t < 2; ++t) {
    const before = await painted();
    await page.click('#bberechnungen');
    await page.waitForFunction((b) => Number(document.querySelector('#pb_kurve').getAttribute('data-painted') ?? 0) > b,
                               before, { timeout: 60000 });
  }
  await page.focus('#e_a');
  let start = Date.now();
  await page.keyboard.press('Control+p');
  await page.waitForFunction(() => window.kbPrints === 1, null, { timeout: 280000 });
  const layout = Date.now() - start;
  const pages = await page.locator('#worksheet .worksheet-page').count();
  start = Date.now();
  const pdf = await page.pdf({ preferCSSPageSize: true, timeout: 280000 });
  console.log(`pages: ${pages}\nCtrl+P to the print call: ${layout} ms\nprint to PDF: ${Date.now() - start} ms (${pdf.length} bytes)`);
} finally {
  await browser.close();
}
