// "Vollbild": the plot alone on the whole screen, from its context menu, by
// the browser's full screen or, where it offers none, over the whole page;
// explored there as in the window, and back by Escape or the entry with the
// window as it was.
import { test, expect, open, calculate, plotPixels } from './helpers.mjs';

const kExample = ['1', '2', '-3', '-4', '3', '0,5'];

test.use({ viewport: { width: 1920, height: 1080 } });

// The pixel sizes of the fonts the plot's texts are drawn in, as the page
// tells its canvases (the plot's own and the picture of its base); the
// browser's print dialog counted, not opened.
test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => {
    const fillText = CanvasRenderingContext2D.prototype.fillText;
    window.kbTextPixels = [];
    window.kbPrints = 0;
    window.print = () => { window.kbPrints += 1; };
    CanvasRenderingContext2D.prototype.fillText = function (...args) {
      window.kbTextPixels.push({ width: this.canvas.width, pixels: parseFloat(/([\d.]+)px/.exec(this.font)[1]) });
      return fillText.apply(this, args);
    };
  });
});

// The texts' font sizes painted on a canvas of this width from now until
// the plot's next paint after moving the pointer to (x, y).
async function textPixelsAt(page, canvasWidth, x, y) {
  const plot = page.locator('#pb_kurve');
  await page.evaluate(() => { window.kbTextPixels = []; });
  const painted = Number(await plot.getAttribute('data-painted'));
  await page.mouse.move(x, y);
  await expect.poll(async () => Number(await plot.getAttribute('data-painted'))).toBeGreaterThan(painted);
  const sizes = await page.evaluate((w) => window.kbTextPixels.filter((t) => t.width === w).map((t) => t.pixels), canvasWidth);
  expect(sizes.length, 'texts painted').toBeGreaterThan(0);
  return sizes;
}

// What the page's plot is now: its canvas's place and size, where it stands
// in the page, and the focused control.
function plotState(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('pb_kurve');
    const box = canvas.getBoundingClientRect();
    return {
      box: [box.left, box.top, box.width, box.height], size: [canvas.width, canvas.height],
      style: canvas.getAttribute('style'), parent: canvas.parentElement.id, next: canvas.nextElementSibling?.id,
      focus: document.activeElement.id, fullScreenElement: document.fullscreenElement?.className ?? null,
    };
  });
}

async function plotMenu(page, x, y) {
  await page.mouse.click(x, y, { button: 'right' });
  const menu = page.locator('.menu');
  await expect(menu).toBeVisible();
  return menu;
}

const vollbild = (menu) => menu.locator('[role="menuitemcheckbox"]', { hasText: 'Vollbild' });

// The whole screen's pixels, which the full-screen plot fills.
const screenPixels = (page) => page.screenshot();

async function exploredAlone(page, { fullScreenElement }) {
  const plot = page.locator('#pb_kurve');
  // The plot fills the screen, at its size in device pixels (a ratio of 1 here).
  await expect.poll(async () => (await plotState(page)).size).toEqual([1920, 1080]);
  expect(await plot.boundingBox()).toEqual({ x: 0, y: 0, width: 1920, height: 1080 });
  expect((await plotState(page)).fullScreenElement).toBe(fullScreenElement);
  await expect(page.locator('.plot-screen')).toBeVisible();
  // The element over the screen's middle is the plot itself: nothing of the window shows.
  expect(await page.evaluate(() => document.elementFromPoint(960, 540)?.id)).toBe('pb_kurve');
  await expect(page.locator('.plot-screen')).toBeFocused();
  // Its texts grown with the screen: more than twice the window's, which are the design's at this density.
  const grown = await textPixelsAt(page, 1920, 1200, 500);
  expect(Math.min(...grown)).toBeGreaterThanOrEqual(2 * (await page.evaluate(() => window.kbWindowText)));
  await expect(plot).toHaveAttribute('aria-label', /; x = .*  y = .*  m = /);
  // A wheel step zooms.
  await page.mouse.move(1152, 540);
  const before = await screenPixels(page);
  await page.mouse.wheel(0, -100);
  await expect.poll(async () => (await screenPixels(page)).equals(before)).toBe(false);
  // A click selects the row under it in the list.
  await expect(page.locator('#lb_wertetab [aria-selected="true"]')).toHaveCount(0);
  await page.mouse.click(1152, 540);
  await expect(page.locator('#lb_wertetab [aria-selected="true"]')).toHaveCount(1);
  // The same context menu, shown inside the full-screen view, its entry checked.
  const menu = await plotMenu(page, 600, 300);
  expect(await menu.evaluate((m) => m.parentElement.className)).toBe('plot-screen');
  expect(await page.evaluate(() => document.elementFromPoint(610, 310)?.closest('.menu') !== null)).toBe(true);
  await expect(vollbild(menu)).toHaveAttribute('aria-checked', 'true');
  // Escape closes the menu alone.
  await page.keyboard.press('Escape');
  await expect(menu).toHaveCount(0);
  expect((await plotState(page)).fullScreenElement).toBe(fullScreenElement);
  await expect(page.locator('.plot-screen')).toBeFocused();
  // Ctrl+P prints as in the window, and the view stays.
  await page.keyboard.press('Control+p');
  await expect.poll(() => page.evaluate(() => window.kbPrints)).toBe(1);
  expect((await plotState(page)).fullScreenElement).toBe(fullScreenElement);
  await expect(page.locator('.plot-screen')).toBeVisible();
}

// The window's plot before: its state, and the size of its texts.
async function windowBefore(page) {
  await open(page);
  await calculate(page, kExample);
  await page.locator('#e_b').focus();
  const box = await page.locator('#pb_kurve').boundingBox();
  const sizes = await textPixelsAt(page, (await plotState(page)).size[0], box.x + box.width * 0.6, box.y + box.height / 2);
  await page.evaluate((pixels) => { window.kbWindowText = pixels; }, Math.max(...sizes));
  await page.mouse.move(box.x - 20, box.y - 20);
  return { box, state: await plotState(page), pixels: await plotPixels(page) };
}

async function enterFromMenu(page, box) {
  const menu = await plotMenu(page, box.x + 50, box.y + 50);
  await expect(menu.locator('[role^="menuitem"]')).toHaveText(['Ansicht zur\u00fccksetzen', 'Alle Tabellen zeigen', 'Vollbild',
    'Bild speichern\u2026', 'Bild kopieren', 'Drucken\u2026Strg+P']);
  await expect(vollbild(menu)).toHaveAttribute('aria-checked', 'false');
  await vollbild(menu).click();
}

// Back in the window: the plot in its place at its size, the focus where it was.
async function backInWindow(page, before) {
  await expect.poll(async () => (await plotState(page)).parent).toBe('fkurvenblick');
  await expect(page.locator('.plot-screen')).toBeHidden();
  expect(await plotState(page)).toEqual(before.state);
  await expect(page.locator('#fkurvenblick')).not.toHaveAttribute('inert');
  const menu = await plotMenu(page, before.box.x + 50, before.box.y + 50);
  await expect(vollbild(menu)).toHaveAttribute('aria-checked', 'false');
  await page.keyboard.press('Escape');
  await expect(menu).toHaveCount(0);
  await page.locator('#e_b').focus();
}

test('"Vollbild" shows the plot alone on the screen, explored there; Escape, the entry and the browser bring the window back', async ({ page }) => {
  const before = await windowBefore(page);
  await enterFromMenu(page, before.box);
  await expect.poll(() => page.evaluate(() => document.fullscreenElement?.className ?? null)).toBe('plot-screen');
  expect(await page.evaluate(() => document.fullscreenElement.contains(document.getElementById('pb_kurve')))).toBe(true);
  await exploredAlone(page, { fullScreenElement: 'plot-screen' });
  // Escape leaves it, the list's selection kept.
  await page.keyboard.press('Escape');
  await expect.poll(() => page.evaluate(() => document.fullscreenElement)).toBe(null);
  await backInWindow(page, before);
  await expect(page.locator('#lb_wertetab [aria-selected="true"]')).toHaveCount(1);
  // The entry again, checked there, leaves it too.
  await enterFromMenu(page, before.box);
  await expect.poll(async () => (await plotState(page)).fullScreenElement).toBe('plot-screen');
  await expect(page.locator('.plot-screen')).toBeFocused();
  await vollbild(await plotMenu(page, 700, 400)).click();
  await expect.poll(() => page.evaluate(() => document.fullscreenElement)).toBe(null);
  await backInWindow(page, before);
  // The browser leaving full screen by itself (standing for its own key): the page follows.
  await enterFromMenu(page, before.box);
  await expect.poll(async () => (await plotState(page)).fullScreenElement).toBe('plot-screen');
  await page.evaluate(() => document.exitFullscreen());
  await backInWindow(page, before);
});

test('leaving restores the window\'s plot exactly, its pixels too', async ({ page }) => {
  const before = await windowBefore(page);
  await enterFromMenu(page, before.box);
  await expect.poll(async () => (await plotState(page)).size).toEqual([1920, 1080]);
  await page.keyboard.press('Escape');
  await backInWindow(page, before);
  await page.mouse.move(before.box.x - 20, before.box.y - 20);
  await expect.poll(async () => (await plotPixels(page)).equals(before.pixels)).toBe(true);
});

test('Escape in the window does nothing', async ({ page }) => {
  const before = await windowBefore(page);
  const fields = () => page.evaluate(() => [...document.querySelectorAll('#fkurvenblick input')].map((f) => f.value));
  const texts = await fields();
  for (const control of ['#e_b', '#bberechnungen', '#lb_wertetab']) {
    await page.locator(control).focus();
    await page.keyboard.press('Escape');
    expect(await page.evaluate(() => document.fullscreenElement)).toBe(null);
    await expect(page.locator('.plot-screen')).toBeHidden();
    await expect(page.locator(control)).toBeFocused();
  }
  expect(await fields()).toEqual(texts);
  await page.locator('#e_b').focus();
  expect(await plotState(page)).toEqual(before.state);
  expect((await plotPixels(page)).equals(before.pixels)).toBe(true);
});

test.describe('without the browser\'s full screen (a phone\'s)', () => {
  test.beforeEach(async ({ page }) => {
    await page.addInitScript(() => {
      Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false, configurable: true });
      Element.prototype.requestFullscreen = () => Promise.reject(new TypeError('no full screen here'));
    });
  });

  test('the plot alone over the whole page, explored there; Escape and the entry bring the window back', async ({ page }) => {
    const before = await windowBefore(page);
    await enterFromMenu(page, before.box);
    await exploredAlone(page, { fullScreenElement: null });
    // The window beneath is out of reach: Tab stays in the view.
    await expect(page.locator('#fkurvenblick')).toHaveAttribute('inert', '');
    await page.keyboard.press('Tab');
    expect(await page.evaluate(() => document.getElementById('fkurvenblick').contains(document.activeElement))).toBe(false);
    await page.locator('.plot-screen').focus();
    await page.keyboard.press('Escape');
    await backInWindow(page, before);
    await expect(page.locator('#lb_wertetab [aria-selected="true"]')).toHaveCount(1);
    await enterFromMenu(page, before.box);
    await expect(page.locator('.plot-screen')).toBeFocused();
    await vollbild(await plotMenu(page, 700, 400)).click();
    await backInWindow(page, before);
  });
});
