// The page on a screen smaller than the window: a phone, a browser window
// at 200 % and at 400 % zoom (1280 × 1024 pixels are 640 × 512 and 320 × 256
// CSS pixels then) and a tablet. The window keeps its design size and
// places; every control can be scrolled into sight and tapped.
import { test, expect, open, rows } from './helpers.mjs';

// The design's places (and the sizes of those that do not size themselves
// or grow with the window).
const kPlaces = {
  Label1: [33, 6], Label2: [31, 41], Label3: [33, 72], Label4: [32, 102],
  bberechnungen: [31, 133, 130, 31], btabloeschen: [166, 133, 148, 31], lb_wertetab: [35, 183, 279, 244],
  e_x1: [528, 72, 59, 30], e_x2: [600, 72, 59, 30], e_sw: [152, 97, 76, 30], e_a: [320, 38, 57, 30],
  e_b: [390, 38, 58, 30], e_c: [460, 38, 62, 30], BitBtn1: [528, 397, 129, 30],
  pb_kurve: [330, 183, null, 205], lb_analyse: [330, 133, null, 45],
};
// What a tap does, in the order tapped: a field and the list take the
// focus, the buttons act; Close last.
const kTapped = ['e_a', 'e_b', 'e_c', 'e_x1', 'e_x2', 'e_sw', 'lb_wertetab', 'bberechnungen', 'pb_kurve', 'btabloeschen', 'BitBtn1'];

for (const { what, viewport, isMobile, deviceScaleFactor } of [
  { what: 'a phone', viewport: { width: 390, height: 844 }, isMobile: true, deviceScaleFactor: 3 },
  { what: 'a browser window at 200 % zoom', viewport: { width: 640, height: 512 }, isMobile: false, deviceScaleFactor: 2 },
  { what: 'a browser window at 400 % zoom', viewport: { width: 320, height: 256 }, isMobile: false, deviceScaleFactor: 1 },
  { what: 'a tablet', viewport: { width: 820, height: 1180 }, isMobile: true, deviceScaleFactor: 2 },
]) {
  test.describe(`on ${what} (${viewport.width} \u00d7 ${viewport.height})`, () => {
    test.use({ viewport, isMobile, hasTouch: true, deviceScaleFactor });

    test('the window at its design size, every control scrolled into sight and tapped', async ({ page }) => {
      await open(page);
      const root = await page.locator('#fkurvenblick').boundingBox();
      expect(root.width).toBeGreaterThanOrEqual(688);
      expect(root.height).toBeGreaterThanOrEqual(452);
      for (const [name, place] of Object.entries(kPlaces)) {
        const box = await page.locator(`#${name}`).boundingBox();
        const at = [box.x - root.x, box.y - root.y, box.width, box.height];
        place.forEach((v, i) => { if (v !== null) expect(at[i], `${name} [${i}]`).toBeCloseTo(v, 2); });
      }
      // The whole width in sight at first; pinch zoom not forbidden.
      const start = await page.evaluate(() => ({
        width: innerWidth, scrollWidth: document.documentElement.scrollWidth,
        viewport: document.querySelector('meta[name="viewport"]').content,
      }));
      if (isMobile) expect(start.scrollWidth).toBeLessThanOrEqual(start.width);
      expect(start.viewport).not.toMatch(/user-scalable|maximum-scale/);

      for (const name of Object.keys(kPlaces)) {
        const hit = await page.locator(`#${name}`).evaluate((e) => {
          e.scrollIntoView({ block: 'center', inline: 'center' });
          const r = e.getBoundingClientRect();
          return e.contains(document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2));
        });
        expect(hit, `${name} in sight at its centre`).toBe(true);
      }
      for (const name of kTapped) {
        await page.tap(`#${name}`);
        if (name.startsWith('e_') || name === 'lb_wertetab') await expect(page.locator(`#${name}`), name).toBeFocused();
        if (name === 'bberechnungen') await expect.poll(() => rows(page)).toEqual([' x   | y    | m ', '0,00 | 0,00 | 0,00']);
        if (name === 'btabloeschen') await expect(page.locator('#lb_wertetab [role="option"]')).toHaveCount(0);
      }
      await expect(page.locator('#ended')).toBeVisible();
    });
  });
}

// At 1.1 the window's 760 device pixels are 688.3 CSS pixels: a browser
// window of 688 × 452 shows it without a scroll bar for the fraction.
test.describe('at a device pixel ratio of 1.1', () => {
  test.use({ deviceScaleFactor: 1.1 });
  test('a browser window of the design\'s size does not scroll', async ({ page }) => {
    await open(page);
    expect(await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight])).toEqual([688, 452]);
  });
});
