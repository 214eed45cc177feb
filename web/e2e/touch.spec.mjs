// A finger on a phone: a swipe on the list scrolls it and selects nothing,
// a tap selects; the long-press menu and the error report open inside what
// the screen shows, also with the page zoomed in and scrolled.
import { test, expect, open, calculate } from './helpers.mjs';

test.use({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });

// The entries whose rows show as selected.
function selectedEntries(page) {
  return page.locator('#lb_wertetab [role="option"][aria-selected="true"]').evaluateAll((rows) => rows.map((r) => r.dataset.entry));
}

// A finger laid on (x, y), moved by (dx, dy) in steps, and lifted.
async function swipe(page, x, y, dy, steps = 10, dx = 0) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  for (let k = 1; k <= steps; ++k)
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x + (dx * k) / steps, y: y + (dy * k) / steps }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// What the screen shows, in the page's fixed coordinates.
function visual(page) {
  return page.evaluate(() => {
    const v = window.visualViewport;
    return { left: v.offsetLeft, top: v.offsetTop, right: v.offsetLeft + v.width, bottom: v.offsetTop + v.height, scale: v.scale };
  });
}

async function expectInside(page, locator, what) {
  const box = await locator.evaluate((e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  });
  const view = await visual(page);
  expect(box.left, `${what}: left edge in sight`).toBeGreaterThanOrEqual(view.left - 0.5);
  expect(box.top, `${what}: top edge in sight`).toBeGreaterThanOrEqual(view.top - 0.5);
  expect(box.right, `${what}: right edge in sight`).toBeLessThanOrEqual(view.right + 0.5);
  expect(box.bottom, `${what}: bottom edge in sight`).toBeLessThanOrEqual(view.bottom + 0.5);
  return { box, view };
}

test('a swipe on the list scrolls it and selects nothing; a tap selects its row', async ({ page }) => {
  await open(page);
  await calculate(page, ['1', '0', '0', '0', '99', '1']);
  const list = page.locator('#lb_wertetab');
  const before = await selectedEntries(page);
  const start = await list.evaluate((e) => e.scrollTop);
  const box = await list.boundingBox();
  // From the lower part of the list upward by 150 pixels.
  const x = box.x + box.width / 2, y = box.y + box.height - 10;
  const under = await page.evaluate(([x, y]) => document.elementFromPoint(x, y)?.dataset.entry, [x, y]);
  expect(under, 'a row under the finger').toBeDefined();
  await swipe(page, x, y, -150);
  await expect.poll(() => list.evaluate((e) => e.scrollTop), 'the list scrolled by the swipe').toBeGreaterThan(start);
  expect(await selectedEntries(page), 'no row selected by the swipe').toEqual([]);
  // The rows first in sight again: the selection as it was, the row swiped from not selected.
  await list.evaluate((e, top) => { e.scrollTop = top; }, start);
  await expect(page.locator(`#entry-${under}`)).toHaveAttribute('aria-selected', 'false');
  expect(await selectedEntries(page)).toEqual(before);

  // A tap on a row in sight selects it.
  const target = String(Number(under) - 1);
  await page.tap(`#entry-${target}`);
  await expect(page.locator(`#entry-${target}`)).toHaveAttribute('aria-selected', 'true');
  expect(await selectedEntries(page)).toEqual([target]);
});

// Strokes that do not scroll the list: a finger that trembles a little
// still taps; one that moves further (which the browser takes for a pan of
// the page) selects nothing.
for (const { what, dx, dy, selects } of [
  { what: 'a tap that trembles by 3 pixels', dx: 2, dy: -2, selects: true },
  { what: 'a stroke sideways by 60 pixels', dx: -60, dy: 0, selects: false },
  { what: 'a stroke downward at the list\'s top', dx: 0, dy: 60, selects: false },
]) {
  test(`${what} ${selects ? 'selects its row' : 'selects nothing'}`, async ({ page }) => {
    await open(page);
    await calculate(page, ['1', '0', '0', '0', '99', '1']);
    const before = await selectedEntries(page);
    const row = page.locator('#entry-3');
    const box = await row.boundingBox();
    await swipe(page, box.x + box.width / 2, box.y + box.height / 2, dy, 5, dx);
    if (selects) await expect(row).toHaveAttribute('aria-selected', 'true');
    else {
      // The finger's events handled and a frame painted since: the selection as it was.
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      expect(before).not.toContain('3');
      expect(await selectedEntries(page)).toEqual(before);
    }
  });
}

// The page as loaded (zoomed out to show the whole window), and zoomed in
// to twice that and scrolled to the window's right bottom.
for (const zoomed of [false, true]) {
  test.describe(zoomed ? 'zoomed in and scrolled' : 'as loaded', () => {
    test.beforeEach(async ({ page }) => {
      await open(page);
      await calculate(page, ['1', '0', '0', '0', '99', '1']);
      if (!zoomed) return;
      const cdp = await page.context().newCDPSession(page);
      const scale = (await visual(page)).scale;
      await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: scale * 2 });
      await expect.poll(async () => (await visual(page)).scale, 'the page zoomed in').toBeCloseTo(scale * 2, 3);
      // A finger's scroll from the window's empty left top corner (not the list, which scrolls itself).
      // Fingers' scrolls from the window's empty left top corner (not the
      // list, which scrolls itself), one along each axis.
      await swipe(page, 10, 10, 0, 10, -200);
      await swipe(page, 10, 10, -200);
      await expect.poll(async () => { const v = await visual(page); return Math.min(v.left, v.top); }, 'the visual viewport scrolled right and down').toBeGreaterThan(0);
      // The swipes' fling ended: the same offsets over ten frames.
      const settled = await page.evaluate(() => new Promise((resolve) => {
        const v = window.visualViewport, given = performance.now();
        let last = '', same = 0;
        const frame = () => {
          const now = `${v.offsetLeft},${v.offsetTop}`;
          same = now === last ? same + 1 : 0;
          last = now;
          if (same >= 10) resolve(true);
          else if (performance.now() - given > 5000) resolve(false);
          else requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      }));
      expect(settled, 'the visual viewport still moving after 5 s').toBe(true);
    });

    test('the long-press menu at the right bottom of what is in sight lies wholly in it', async ({ page }) => {
      const view = await visual(page);
      // A long press whose point lies a few pixels inside the right bottom
      // corner of what the screen shows, as the list's menu event.
      const x = view.right - 4, y = view.bottom - 4;
      await page.locator('#lb_wertetab').evaluate((list, [x, y]) => {
        list.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: x, clientY: y, button: 2 }));
      }, [x, y]);
      const menu = page.getByRole('menu');
      await expect(menu).toBeVisible();
      const { box: placed } = await expectInside(page, menu, 'the menu');
      // Moved no further than needed: against the screen's right and bottom edges.
      expect(placed.right).toBeCloseTo(view.right, 0);
      expect(placed.bottom).toBeCloseTo(view.bottom, 0);
    });

    test('the error report opens centred in what is in sight', async ({ page }) => {
      await page.locator('#e_a').fill('x');
      await page.locator('#bberechnungen').click();
      const dialog = page.locator('dialog#report');
      await expect(dialog).toBeVisible();
      const { box, view } = await expectInside(page, dialog, 'the report');
      expect((box.left + box.right) / 2).toBeCloseTo((view.left + view.right) / 2, 0);
      expect((box.top + box.bottom) / 2).toBeCloseTo((view.top + view.bottom) / 2, 0);
      await page.keyboard.press('Escape');
      await expect(dialog).toBeHidden();
    });
  });
}
