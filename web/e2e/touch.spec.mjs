// A finger on a phone: a swipe on the list scrolls it and selects nothing,
// a tap selects; the long-press menu and the error report open inside what
// the screen shows, also with the page zoomed in and scrolled, at their own
// size on the screen; a focused field stays in sight as a keyboard opens.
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

// The page zoomed to a scale as by a pinch (set by CDP, without a gesture's fling).
async function zoomTo(page, scale) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: scale });
  await cdp.detach();
  await expect.poll(async () => (await visual(page)).scale, `the page zoomed to ${scale}`).toBeCloseTo(scale, 3);
}

// Whether an element lies wholly in what the screen shows.
function inSight(page, locator) {
  return locator.evaluate((e) => {
    const r = e.getBoundingClientRect(), v = window.visualViewport;
    return r.left >= v.offsetLeft - 0.5 && r.top >= v.offsetTop - 0.5 &&
           r.right <= v.offsetLeft + v.width + 0.5 && r.bottom <= v.offsetTop + v.height + 0.5;
  });
}

// A finger's tap at an element's centre (CDP's touches are placed in CSS
// pixels from the left top of what the screen shows).
async function tapOn(page, locator) {
  const { x, y } = await locator.evaluate((e) => {
    const r = e.getBoundingClientRect(), v = window.visualViewport;
    return { x: r.left + r.width / 2 - v.offsetLeft, y: r.top + r.height / 2 - v.offsetTop };
  });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// An on-screen keyboard opening shrinks what the screen shows to its upper
// half: the field typed into, in the lower half of a page zoomed far in, is
// scrolled back into sight, by no more than needed.
for (const name of ['e_sw', 'e_x1']) {
  test(`the focused field ${name}, low in sight, stays in sight as a keyboard opens`, async ({ page }) => {
    await open(page);
    await zoomTo(page, 4.5);
    const field = page.locator(`#${name}`);
    await field.evaluate((e) => e.scrollIntoView({ block: 'end', inline: 'center' }));
    await expect.poll(() => inSight(page, field), `${name} in sight`).toBe(true);
    await tapOn(page, field);
    await expect(field).toBeFocused();
    const before = await visual(page);
    const { bottom } = await field.evaluate((e) => e.getBoundingClientRect());
    expect(bottom - before.top, `${name} in the lower half of what is in sight`).toBeGreaterThan((before.bottom - before.top) / 2);
    await page.setViewportSize({ width: 390, height: 422 });
    await expect.poll(async () => { const v = await visual(page); return v.bottom - v.top; }, 'what is in sight halved')
      .toBeLessThan((before.bottom - before.top) * 0.6);
    await expect.poll(() => inSight(page, field), `${name} in sight again`).toBe(true);
    await expect(field).toBeFocused();
    // Scrolled by the least: the field against the bottom edge.
    const { box, view } = await expectInside(page, field, name);
    expect(box.bottom).toBeCloseTo(view.bottom, 0);
  });
}

// The menu and the report on a page zoomed far in, zoomed out, or on a
// screen smaller than either: shown at their own size on the screen (text
// no smaller than designed), every entry and button in sight and under a
// finger at its centre.
for (const { what, viewport, isMobile, deviceScaleFactor, zoom } of [
  { what: 'a phone, the page as loaded', viewport: { width: 390, height: 844 }, isMobile: true, deviceScaleFactor: 3, zoom: 1 },
  { what: 'a phone, the page zoomed to 400 %', viewport: { width: 390, height: 844 }, isMobile: true, deviceScaleFactor: 3, zoom: 4 },
  { what: 'a desktop window zoomed to 400 % by pinch', viewport: { width: 688, height: 452 }, isMobile: false, deviceScaleFactor: 1, zoom: 4 },
  { what: 'a browser window at 400 % zoom (320 \u00d7 256)', viewport: { width: 320, height: 256 }, isMobile: false, deviceScaleFactor: 1, zoom: 1 },
]) {
  test.describe(`on ${what}`, () => {
    test.use({ viewport, isMobile, hasTouch: true, deviceScaleFactor });

    // Each of the items in sight (brought there as the keys move to it), at
    // least 20 pixels of the screen high, and the item at its centre.
    async function expectUsable(page, items, focus) {
      const count = await items.count();
      expect(count).toBeGreaterThan(0);
      for (let i = 0; i < count; ++i) {
        const item = items.nth(i);
        if (focus) await item.focus();
        await expectInside(page, item, `item ${i}`);
        const { hit, height } = await item.evaluate((e) => {
          const r = e.getBoundingClientRect();
          return { hit: e.contains(document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)), height: r.height * window.visualViewport.scale };
        });
        expect(hit, `item ${i} under a finger at its centre`).toBe(true);
        expect(height, `item ${i}'s height on the screen`).toBeGreaterThanOrEqual(20);
      }
    }

    test.beforeEach(async ({ page }) => {
      await open(page);
      await calculate(page, ['1', '0', '0', '0', '99', '1']);
      if (zoom !== 1) await zoomTo(page, (await visual(page)).scale * zoom);
    });

    test('the list\'s menu at the left top of what is in sight', async ({ page }) => {
      const view = await visual(page);
      await page.locator('#lb_wertetab').evaluate((list, [x, y]) => {
        list.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: x, clientY: y, button: 2 }));
      }, [view.left + 4, view.top + 4]);
      const menu = page.getByRole('menu');
      await expect(menu).toBeVisible();
      await expectInside(page, menu, 'the menu');
      await expectUsable(page, menu.locator('[role^="menuitem"]'), true);
    });

    test('the error report', async ({ page }) => {
      await page.locator('#e_a').evaluate((e) => { e.value = 'x'; });
      await page.locator('#bberechnungen').evaluate((b) => b.click());
      const dialog = page.locator('dialog#report');
      await expect(dialog).toBeVisible();
      await expectInside(page, dialog, 'the report');
      await expectInside(page, dialog.locator('#report-title'), 'the title');
      await expectUsable(page, dialog.locator('.report-buttons button, .report-close'), false);
      // A tap on its default button answers it.
      await tapOn(page, dialog.locator('.report-buttons button[autofocus]'));
      await expect(dialog).toBeHidden();
    });
  });
}
