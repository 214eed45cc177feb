// The page's start as the user meets it before the program runs and in a
// browser whose language is no locale.
import { test, expect, open, calculate, rows } from './helpers.mjs';

const kLoading = 'Kurvenblick wird geladen \u2026';

test('the served page says it is loading in its first markup, before any script has run', async ({ page, request }) => {
  const html = await (await request.get('/')).text();
  const body = html.slice(html.indexOf('<body>'));
  // The first element of the body, the window's place, holds the text.
  expect(body).toMatch(new RegExp(`^<body>\\s*<main id="fkurvenblick"[^>]*><p class="loading">${kLoading}</p>`));
  // No script of the page runs: the text is all there is, shown.
  await page.route('**/*.{js,mjs,wasm}', (route) => route.abort());
  await page.goto('/');
  const loading = page.locator('#fkurvenblick > .loading');
  await expect(loading).toBeVisible();
  await expect(loading).toHaveText(kLoading);
  expect((await loading.boundingBox()).height).toBeGreaterThan(10);
});

// A language tag that Intl refuses: the browser's default number format.
for (const { language, locale, fields, row } of [
  { language: '', locale: 'en-US', fields: ['0', '0', '1234.5', '0', '1', '1'], row: '0.00 | 1,234.50 | 0.00' },
  { language: 'x-@@', locale: 'de-DE', fields: ['0', '0', '1234,5', '0', '1', '1'], row: '0,00 | 1.234,50 | 0,00' },
]) {
  test.describe(`with the language '${language}' in a browser of ${locale}`, () => {
    test.use({ locale });
    test('the page starts and computes in the browser\'s default number format', async ({ page }) => {
      await page.addInitScript((language) => {
        Object.defineProperty(Navigator.prototype, 'language', { get: () => language, configurable: true });
        window.kbPrints = 0;
        window.print = () => { window.kbPrints += 1; };
      }, language);
      await open(page);
      expect(await page.evaluate(() => navigator.language)).toBe(language);
      await calculate(page, fields);
      expect((await rows(page))[1]).toBe(row);
      // Ctrl+P lays out the worksheet on A4 and prints it.
      await page.keyboard.press('Control+p');
      await expect.poll(() => page.evaluate(() => window.kbPrints)).toBe(1);
      await expect(page.locator('#worksheet .worksheet-page').first()).toHaveClass('worksheet-page a4');
    });
  });
}
