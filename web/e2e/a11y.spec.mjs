// The page as a screen reader and axe-core meet it: every control named by
// what the user sees, and no violation of WCAG 2.1 A and AA in the states a
// user passes through (at start, with a table, with a context menu, with the
// plot full screen, with the error report, on a phone).
import { createRequire } from 'node:module';
import { test, expect, open, calculate } from './helpers.mjs';

const kAxe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const kTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];

// axe-core served from the page's own origin, so that the page's
// Content-Security-Policy lets it in as it stands (a script of the page's
// origin only); no service worker, which would answer for the page.
test.use({ serviceWorkers: 'block' });
test.beforeEach(async ({ page }) => {
  await page.route('**/axe.min.js', (route) => route.fulfill({ path: kAxe, contentType: 'text/javascript' }));
});

// The violations axe finds in the whole page, each with the places it found
// them, for a readable failure.
async function violations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ url: '/axe.min.js' });
  const results = await page.evaluate((tags) => window.axe.run(document, { runOnly: { type: 'tag', values: tags } }), kTags);
  expect(results.passes.length, 'rules axe checked').toBeGreaterThan(10);
  return results.violations.map((v) => `${v.id}: ${v.help} at ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

test('each field is named by what its label says, the plot by what it shows, the window has its heading', async ({ page }) => {
  await open(page);
  const coefficients = 'Eingabe der Koeffizienten a,b,c';
  const interval = 'Berechnung der Funktionswerte und Anstieg im Intervall';
  for (const [id, name, description] of [
    ['e_a', 'a', coefficients], ['e_b', 'b', coefficients], ['e_c', 'c', coefficients],
    ['e_x1', 'x1', interval], ['e_x2', 'x2', interval], ['e_sw', 'Schrittweite', ''],
  ]) {
    const field = page.getByRole('textbox', { name, exact: true });
    await expect(field, name).toHaveId(id);
    await expect(field, name).toHaveAccessibleDescription(description);
  }
  await expect(page.getByRole('heading', { level: 1 })).toHaveText(
    'Funktionsanalyse einer quadratischen Funktion der Form y = f(x) = ax\u00b2+bx+c');
  await expect(page.getByRole('main')).toHaveAccessibleName('Kurvenblick');
  const plot = page.getByRole('img', { name: 'Keine Kurve', exact: true });
  await expect(plot).toHaveId('pb_kurve');
  await calculate(page, ['1', '2', '-3', '-2', '2', '0,5']);
  await expect(page.locator('#pb_kurve')).toHaveAccessibleName('f(x) = x\u00b2 + 2x \u2212 3');
  // A click on the step width's label leaves the focus where it was, as on the desktop.
  await page.locator('#bberechnungen').focus();
  await page.locator('#Label4').click();
  await expect(page.locator('#bberechnungen')).toBeFocused();
});

test('no violations of WCAG 2.1 A and AA at start, with a table, a context menu, the plot full screen and the error report', async ({ page }) => {
  await open(page);
  expect(await violations(page), 'at start').toEqual([]);
  await calculate(page, ['1', '2', '-3', '-2', '2', '0,5']);
  await page.locator('#lb_wertetab [role="option"]').nth(2).click();
  expect(await violations(page), 'with a table and a selected row').toEqual([]);
  await page.locator('#lb_wertetab').click({ button: 'right' });
  await expect(page.getByRole('menu')).toBeVisible();
  await page.keyboard.press('ArrowDown');
  // The entry the keys are on stands out.
  expect(await page.evaluate(() => getComputedStyle(document.activeElement).backgroundColor)).toBe('rgb(0, 115, 207)');
  expect(await violations(page), 'with the list\'s context menu').toEqual([]);
  await page.keyboard.press('Escape');
  await expect(page.getByRole('menu')).toHaveCount(0);
  // The plot alone on the screen, and its context menu there.
  await page.locator('#pb_kurve').click({ button: 'right' });
  await page.getByRole('menuitemcheckbox', { name: 'Vollbild' }).click();
  await expect.poll(() => page.evaluate(() => document.fullscreenElement?.className ?? null)).toBe('plot-screen');
  await expect(page.getByRole('dialog', { name: 'Vollbild' })).toBeFocused();
  expect(await violations(page), 'with the plot full screen').toEqual([]);
  await page.locator('#pb_kurve').click({ button: 'right' });
  await expect(page.getByRole('menu')).toBeVisible();
  expect(await violations(page), 'with the plot\'s context menu full screen').toEqual([]);
  await page.getByRole('menuitemcheckbox', { name: 'Vollbild' }).click();
  await expect.poll(() => page.evaluate(() => document.fullscreenElement)).toBe(null);
  await page.locator('#e_a').fill('x');
  await page.locator('#bberechnungen').click();
  await expect(page.locator('dialog#report')).toBeVisible();
  expect(await violations(page), 'with the error report').toEqual([]);
});

test.describe('on a phone', () => {
  test.use({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });

  test('no violations of WCAG 2.1 A and AA, at start and with a table', async ({ page }) => {
    await open(page);
    expect(await violations(page), 'at start').toEqual([]);
    await calculate(page, ['1', '0', '0', '0', '3', '1']);
    expect(await violations(page), 'with a table').toEqual([]);
  });
});
