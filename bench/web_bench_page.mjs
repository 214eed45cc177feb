// The page's speed and memory in headless Chromium (Debian's), from one run:
//  - a click of 100000 rows from the key event to the end of painting, the
//    median of N, beside the Qt program's click (app_bench_click) when given;
//  - with ten million rows in the list: a selection step, a pointer move, a
//    wheel notch and a drag step, each from the event to the end of painting,
//    and of that the share spent fetching the plot's drawing from the layer;
//  - exploring with one table, with twenty and with a hundred tables of
//    100000 rows on the plot (the hundred: ten million rows in the list;
//    six rounds, the three lists built by turns): a pointer move, a wheel
//    notch and a drag step, and the ratios of their medians to one table's;
//  - the core's memory per row, as the module's heap over ten million rows.
//
//   node bench/web_bench_page.mjs URL [N]     (bench/web_bench_page.sh serves the page and runs it)
import { chromium } from '../web/node_modules/playwright/index.mjs';

const url = process.argv[2];
const runs = Number(process.argv[3] ?? 21);
const browser = await chromium.launch({ executablePath: process.env.KB_CHROMIUM ?? '/usr/bin/chromium', chromiumSandbox: false });
const page = await (await browser.newContext({ locale: 'de-DE', viewport: { width: 688, height: 452 } })).newPage();
await page.goto(url);
await page.waitForSelector('html[data-ready="true"]', { timeout: 30_000 });

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// Each step timed inside the page: the event dispatched, every handler and
// the paint it queued run (a microtask), then the clock read.
const timings = await page.evaluate(async (runs) => {
  const $ = (id) => document.getElementById(id);
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
  for (const [id, v] of [['e_a', '1'], ['e_b', '2'], ['e_c', '-3'], ['e_x1', '0'], ['e_x2', '100000'], ['e_sw', '1']]) $(id).value = v;
  const button = $('bberechnungen');
  const enter = (type) => button.dispatchEvent(new KeyboardEvent(type, { key: 'Enter', bubbles: true }));
  const time = async (act) => {
    const start = performance.now();
    act();
    await Promise.resolve();
    const spent = performance.now() - start;
    await settle();
    return spent;
  };
  const plot = $('pb_kurve');
  const box = plot.getBoundingClientRect();
  const cx = box.left + box.width / 2, cy = box.top + box.height / 2;
  const pointer = (type, x, extra = {}) => plot.dispatchEvent(new PointerEvent(type, {
    pointerId: 1, pointerType: 'mouse', clientX: x, clientY: cy, bubbles: true, ...extra }));
  const wheel = (i) => plot.dispatchEvent(new WheelEvent('wheel', {
    deltaY: i % 2 ? 100 : -100, clientX: cx, clientY: cy, bubbles: true, cancelable: true }));
  const capture = plot.setPointerCapture;
  plot.setPointerCapture = () => {};

  // One table against twenty and a hundred, each of 100000 rows (c apart), six rounds.
  const counts = [1, 20, 100];
  const tables = Object.fromEntries(counts.map((n) => [n, { pointer: [], wheel: [], drag: [] }]));
  for (let round = 0; round < 6; ++round) {
    for (const count of counts) {
      $('btabloeschen').click();
      for (let t = 0; t < count; ++t) {
        $('e_c').value = `${t}000000000`;
        button.click();
      }
      await settle();
      const into = tables[count];
      for (let i = 0; i < runs; ++i) into.pointer.push(await time(() => pointer('pointermove', cx + (i % 2 ? 10 : -10))));
      for (let i = 0; i < runs; ++i) into.wheel.push(await time(() => wheel(i)));
      pointer('pointerdown', cx, { button: 0, buttons: 1 });
      for (let i = 0; i < runs; ++i) into.drag.push(await time(() => pointer('pointermove', cx + (i % 2 ? 10 : 0) + 5, { buttons: 1 })));
      pointer('pointerup', cx, { button: 0 });
    }
  }
  plot.setPointerCapture = capture;
  $('e_c').value = '-3';

  button.focus();
  const clicks = [];
  for (let i = 0; i < runs; ++i) {
    $('btabloeschen').click();
    enter('keydown');
    clicks.push(await time(() => enter('keyup')));
  }
  // Ten million rows.
  while (Number($('lb_wertetab').querySelector('[role="option"]:last-child')?.getAttribute('aria-setsize') ?? 0) < 10_000_000) {
    button.click();
    await settle();
  }
  const list = $('lb_wertetab');
  list.focus();
  list.dispatchEvent(new KeyboardEvent('keydown', { key: 'Home', bubbles: true }));
  const steps = { selection: [], pointer: [], wheel: [], drag: [] };
  // Of each step, the time the plot spent fetching the drawing from the
  // layer (the call into the module and the drawing's crossing back).
  const crossing = { selection: [], pointer: [], wheel: [], drag: [] };
  const crossed = () => Number(plot.dataset.crossingMs ?? 0);
  const timed = async (what, act) => {
    const before = crossed();
    steps[what].push(await time(act));
    crossing[what].push(crossed() - before);
  };
  for (let i = 0; i < runs; ++i)
    await timed('selection', () => list.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowDown', bubbles: true })));
  for (let i = 0; i < runs; ++i) await timed('pointer', () => pointer('pointermove', cx + (i % 2 ? 10 : -10)));
  for (let i = 0; i < runs; ++i)
    await timed('wheel', () => wheel(i));
  plot.setPointerCapture = () => {};
  pointer('pointerdown', cx, { button: 0, buttons: 1 });
  for (let i = 0; i < runs; ++i) await timed('drag', () => pointer('pointermove', cx + (i % 2 ? 10 : 0) + 5, { buttons: 1 }));
  pointer('pointerup', cx, { button: 0 });

  // The core's memory per row, in a module of its own doing the same.
  const { default: create } = await import('./kurvenblick_core.mjs');
  const core = await create();
  const model = new core.Window();
  model.click('1', '2', '-3', '0', '100000', '1');
  const before = core.heapBytes(), entriesBefore = model.entryCount();
  while (model.entryCount() < 10_000_000) model.click('1', '2', '-3', '0', '100000', '1');
  const perRow = (core.heapBytes() - before) / (model.entryCount() - entriesBefore);
  return { clicks, steps, crossing, perRow, tables };
}, runs);

const clickMedian = median(timings.clicks);
console.log(`a click of 100000 rows, key event to painted: median ${clickMedian.toFixed(2)} ms, min ${Math.min(...timings.clicks).toFixed(2)} ms (${runs} clicks)`);
if (process.env.KB_QT_CLICK_MS) {
  console.log(`  the Qt program's click: ${Number(process.env.KB_QT_CLICK_MS).toFixed(2)} ms; ratio page / Qt ${(clickMedian / Number(process.env.KB_QT_CLICK_MS)).toFixed(2)}`);
}
console.log('with ten million rows in the list, event to painted:');
const sum = (v) => v.reduce((a, b) => a + b, 0);
for (const [what, t] of Object.entries(timings.steps)) {
  const c = timings.crossing[what];
  console.log(`  ${what.padEnd(10)} median ${median(t).toFixed(2)} ms, max ${Math.max(...t).toFixed(2)} ms; ` +
              `fetching the drawing: median ${median(c).toFixed(3)} ms, ${(100 * sum(c) / sum(t)).toFixed(1)} % of the steps' time`);
}
console.log(`the core's memory: ${timings.perRow.toFixed(1)} bytes per row`);
console.log(`exploring with 1, 20 and 100 tables of 100000 rows on the plot (6 rounds of ${runs} steps each, the lists by turns), event to painted:`);
for (const what of ['pointer', 'wheel', 'drag']) {
  const one = median(timings.tables[1][what]);
  const many = [20, 100].map((n) => `${n} tables: median ${median(timings.tables[n][what]).toFixed(2)} ms, ` +
    `max ${Math.max(...timings.tables[n][what]).toFixed(2)} ms, ratio ${(median(timings.tables[n][what]) / one).toFixed(2)}`);
  console.log(`  ${what.padEnd(10)} 1 table: median ${one.toFixed(2)} ms; ${many.join('; ')}`);
}
await browser.close();
