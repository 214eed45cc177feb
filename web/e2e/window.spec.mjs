// The page as a user meets it: the window's places and texts at two
// densities, the keys and the focus, the worked example in two languages,
// the error report and Close.
import { test, expect, open, fill, rows } from './helpers.mjs';

// The design's places (96 dpi) of the controls whose size is stored.
const kPlaces = {
  bberechnungen: [31, 133, 130, 31], btabloeschen: [166, 133, 148, 31], lb_wertetab: [35, 183, 279, 244],
  e_x1: [528, 72, 59, 30], e_x2: [600, 72, 59, 30], e_sw: [152, 97, 76, 30], e_a: [320, 38, 57, 30],
  e_b: [390, 38, 58, 30], e_c: [460, 38, 62, 30], BitBtn1: [528, 397, 129, 30], pb_kurve: [330, 183, 327, 205],
  lb_analyse: [330, 133, 327, 45],
};
// value * ratio, to the nearest integer, halves to the even one.
const scaled = (v, ratio) => {
  const x = v * ratio, f = Math.floor(x);
  return x - f === 0.5 ? (f % 2 === 0 ? f : f + 1) : Math.round(x);
};

for (const ratio of [1, 1.5]) {
  test.describe(`at a device pixel ratio of ${ratio}`, () => {
    test.use({ deviceScaleFactor: ratio });

    test('every control at its place, with its text', async ({ page }) => {
      await open(page);
      await expect(page).toHaveTitle('Kurvenblick');
      for (const [name, [left, top, width, height]] of Object.entries(kPlaces)) {
        const box = await page.locator(`#${name}`).boundingBox();
        // In device pixels the desktop's places at the same density.
        const device = [box.x, box.y, box.width, box.height].map((v) => Math.round(v * ratio));
        expect(device, name).toEqual([left, top, width, height].map((v) => scaled(v, ratio)));
      }
      // The labels at their places; their size follows their text.
      for (const [name, left, top] of [['Label1', 33, 6], ['Label2', 31, 41], ['Label3', 33, 72], ['Label4', 32, 102]]) {
        const box = await page.locator(`#${name}`).boundingBox();
        expect([box.x, box.y].map((v) => Math.round(v * ratio)), name).toEqual([scaled(left, ratio), scaled(top, ratio)]);
      }
      await expect(page.locator('#Label1')).toHaveText('Funktionsanalyse einer quadratischen Funktion der Form y = f(x) = ax\u00b2+bx+c');
      await expect(page.locator('#Label2')).toHaveText('Eingabe der Koeffizienten a,b,c');
      await expect(page.locator('#Label3')).toHaveText('Berechnung der Funktionswerte und Anstieg im Intervall');
      await expect(page.locator('#Label4')).toHaveText('Schrittweite');
      await expect(page.locator('#bberechnungen')).toHaveText('Berechnungen');
      await expect(page.locator('#btabloeschen')).toHaveText('Tabelle l\u00f6schen');
      await expect(page.locator('#BitBtn1')).toHaveText('Close');
      for (const name of ['e_a', 'e_b', 'e_c', 'e_x1', 'e_x2', 'e_sw']) await expect(page.locator(`#${name}`)).toHaveValue('0');
      // Arial at 19 pixels of the design, at the density's own whole pixels (halves away from zero).
      const font = await page.locator('#Label1').evaluate((e) => parseFloat(getComputedStyle(e).fontSize));
      expect(font * ratio).toBeCloseTo(Math.floor(19 * ratio + 0.5), 2);
      expect(await page.locator('#Label1').evaluate((e) => getComputedStyle(e).fontFamily)).toMatch(/^Arial/);
      // The plot's canvas at the screen's own pixels.
      const canvas = await page.locator('#pb_kurve').evaluate((c) => [c.width, c.height]);
      expect(canvas).toEqual([scaled(327, ratio), scaled(205, ratio)]);
    });
  });
}

test('the focus starts on Berechnungen; Tab and Shift+Tab wrap inside the window', async ({ page }) => {
  await open(page);
  const order = ['bberechnungen', 'btabloeschen', 'lb_wertetab', 'e_x1', 'e_x2', 'e_sw', 'e_a', 'e_b', 'e_c', 'BitBtn1'];
  const focused = () => page.evaluate(() => document.activeElement?.id);
  expect(await focused()).toBe('bberechnungen');
  for (let i = 1; i <= order.length; ++i) {
    await page.keyboard.press('Tab');
    expect(await focused()).toBe(order[i % order.length]);
  }
  for (let i = order.length - 1; i >= 0; --i) {
    await page.keyboard.press('Shift+Tab');
    expect(await focused()).toBe(order[i]);
  }
});

test('the keys: arrows between the buttons, Enter clicks on release, Enter in a field and Escape do nothing', async ({ page }) => {
  await open(page);
  const focused = () => page.evaluate(() => document.activeElement?.id);
  // The arrow keys move between the buttons along the tab order, wrapping.
  for (const [key, to] of [['ArrowRight', 'btabloeschen'], ['ArrowLeft', 'bberechnungen'], ['ArrowDown', 'btabloeschen'],
                           ['ArrowUp', 'bberechnungen'], ['ArrowUp', 'BitBtn1'], ['ArrowDown', 'bberechnungen']]) {
    await page.keyboard.press(key);
    expect(await focused(), key).toBe(to);
  }
  await fill(page, ['1', '2', '-3', '-2', '2', '0,5']);
  await page.locator('#bberechnungen').focus();
  await page.keyboard.down('Enter');
  expect(await rows(page)).toEqual([]);  // not yet: on release
  await page.keyboard.up('Enter');
  await expect(page.locator('#lb_wertetab [role="option"]').first()).toHaveText(' x   | y    | m ');
  const listed = (await rows(page)).length;
  // A field selects its text as it takes the focus from the keyboard.
  await page.locator('#e_x1').focus();
  await page.keyboard.press('Tab');
  expect(await page.evaluate(() => [document.activeElement.selectionStart, document.activeElement.selectionEnd])).toEqual([0, 1]);
  await page.keyboard.press('Enter');
  await page.keyboard.press('Escape');
  expect((await rows(page)).length).toBe(listed);
  // Nor in the list, where Enter and Escape leave the selection as it is.
  await page.locator('#lb_wertetab').focus();
  await page.keyboard.press('ArrowDown');
  const selected = await page.locator('#lb_wertetab').getAttribute('aria-activedescendant');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Escape');
  expect(await page.locator('#lb_wertetab').getAttribute('aria-activedescendant')).toBe(selected);
  expect(await focused()).toBe('lb_wertetab');
  await expect(page.locator('#fkurvenblick')).toBeVisible();
});

for (const { locale, fields, first, info } of [
  { locale: 'de-DE', fields: ['1', '2', '-3', '-2', '2', '0,5'], first: '-2,00 | -3,00 | -2,00',
    info: 'Scheitelpunkt S(-1,00 | -4,00), Tiefpunkt\nNullstellen x\u2081 = -3,00, x\u2082 = 1,00' },
  { locale: 'en-US', fields: ['1', '2', '-3', '-2', '2', '0.5'], first: '-2.00 | -3.00 | -2.00',
    info: 'Scheitelpunkt S(-1.00 | -4.00), Tiefpunkt\nNullstellen x\u2081 = -3.00, x\u2082 = 1.00' },
]) {
  test.describe(`the worked example in ${locale}`, () => {
    test.use({ locale });
    test('rows, info and plot', async ({ page }) => {
      await open(page);
      await fill(page, fields);
      await page.locator('#bberechnungen').click();
      await expect(page.locator('#lb_analyse')).toHaveText(info);
      const listed = await rows(page);
      expect(listed[0]).toBe(' x   | y    | m ');
      expect(listed[1]).toBe(first);
      await expect(page.locator('#pb_kurve')).toHaveAttribute('aria-label', /^f\(x\) = x\u00b2 \+ 2x \u2212 3/);
    });
  });
}

test('Close and Alt+C end the program; "Neu starten" starts it again', async ({ page }) => {
  await open(page);
  await page.locator('#BitBtn1').click();
  await expect(page.locator('#ended')).toContainText('Kurvenblick wurde beendet.');
  await page.locator('#restart').click();
  await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
  await page.locator('#e_a').focus();
  await page.keyboard.press('Alt+c');
  await expect(page.locator('#ended')).toBeVisible();
});

test.describe('in a browser window wider than the design', () => {
  test.use({ viewport: { width: 1000, height: 452 } });
  test('the plot and the analysis take the extra width; nothing else moves', async ({ page }) => {
    await open(page);
    const extra = 1000 - 688;
    for (const [name, [left, top, width, height]] of Object.entries(kPlaces)) {
      const box = await page.locator(`#${name}`).boundingBox();
      const grows = name === 'pb_kurve' || name === 'lb_analyse';
      expect([box.x, box.y, box.width, box.height], name).toEqual([left, top, width + (grows ? extra : 0), height]);
    }
    expect(await page.locator('#pb_kurve').evaluate((c) => c.width)).toBe(327 + extra);
  });
});

test.describe('in a browser window smaller than the design', () => {
  test.use({ viewport: { width: 500, height: 300 } });
  test('every control keeps its place and the window its size; the page scrolls to what lies outside', async ({ page }) => {
    await open(page);
    const box = await page.locator('#BitBtn1').boundingBox();
    expect([box.x, box.y]).toEqual([528, 397]);
    const scrolls = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
    expect(scrolls).toEqual([688, 452]);
    const root = await page.locator('#fkurvenblick').boundingBox();
    expect([root.width, root.height]).toEqual([688, 452]);
  });
});

test('the page carries its Content-Security-Policy', async ({ page }) => {
  await open(page);
  const policy = await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute('content');
  const directives = Object.fromEntries(policy.split(';').map((d) => d.trim().split(/\s+/)).map(([k, ...v]) => [k, v.join(' ')]));
  expect(directives['default-src']).toBe("'self'");
  expect(directives['script-src']).toBe("'self' 'wasm-unsafe-eval'");
  expect(directives['object-src']).toBe("'none'");
  expect(directives['base-uri']).toBe("'none'");
  expect(policy).not.toContain('unsafe-inline');
  expect(policy).not.toContain("'unsafe-eval'");
});

test('until the program has loaded the page says so, and the window takes its place', async ({ page }) => {
  // The core's WebAssembly held back until the text has been seen.
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/kurvenblick_core.wasm', async (route) => { await held; await route.continue(); });
  await page.goto('/');
  const loading = page.locator('#fkurvenblick > .loading');
  await expect(loading).toHaveText('Kurvenblick wird geladen …');
  await expect(loading).toBeVisible();
  expect((await loading.boundingBox()).height).toBeGreaterThan(10);
  await expect(page.locator('#bberechnungen')).toHaveCount(0);
  release();
  await page.waitForSelector('html[data-ready="true"]', { timeout: 30_000 });
  await expect(loading).toHaveCount(0);
  await expect(page.locator('#bberechnungen')).toBeVisible();
});

test('every module and the core are announced in the page, so that a load asks for them at once', async ({ page }) => {
  await open(page);
  const { fetched, announced } = await page.evaluate(() => ({
    fetched: performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname)
      .filter((p) => /\.(m?js|wasm)$/.test(p) && !['/main.js', '/nostart.js', '/sw.js'].includes(p)),
    announced: [...document.querySelectorAll('link[rel="modulepreload"], link[rel="preload"]')].map((l) => new URL(l.href).pathname),
  }));
  expect(fetched.length).toBeGreaterThan(5);
  expect([...new Set(fetched)].sort()).toEqual([...announced].sort());
});
