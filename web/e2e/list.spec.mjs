// The list: separators of three languages, the error reports, a million
// rows with only those in sight in the page, and the copy, refused for a
// list longer than a clipboard takes.
import { test, expect, open, fill, calculate, rows, claimPlatform, kPlatforms } from './helpers.mjs';

for (const { locale, fields, row } of [
  { locale: 'de-DE', fields: ['0', '0', '1234,5', '0', '1', '1'], row: '0,00 | 1.234,50 | 0,00' },
  { locale: 'en-US', fields: ['0', '0', '1234.5', '0', '1', '1'], row: '0.00 | 1,234.50 | 0.00' },
  // French groups with a narrow no-break space, which the rule reads as a blank.
  { locale: 'fr-FR', fields: ['0', '0', '1234,5', '0', '1', '1'], row: '0,00 | 1 234,50 | 0,00' },
]) {
  test.describe(`in ${locale}`, () => {
    test.use({ locale });
    test('numbers read and written in the language\'s separators', async ({ page }) => {
      await open(page);
      await calculate(page, fields);
      expect((await rows(page))[1]).toBe(row);
    });
  });
}

const kReports = [
  { fields: ['abc', '0', '0', '0', '1', '1'], message: '"abc" is an invalid float.', entries: 0 },
  { fields: ['1', '0', '0', '1e19', '5e19', '1e19'], message: 'Floating point overflow.', entries: 2 },
  { fields: ['Inf', '0', '0', '0', '1', '1'], message: 'Invalid floating point operation.', entries: 1 },
  { fields: ['1', '0', '0', '0', '1', '0'], message: 'The step width does not reach the end of the interval within 100000 rows.', entries: 0 },
];

for (const answer of ['OK', 'Escape', 'the close box', 'Abort']) {
  test(`every kind of error report, answered by ${answer}`, async ({ page }) => {
    await open(page);
    const dialog = page.locator('dialog#report');
    for (const c of kReports) {
      await page.locator('#btabloeschen').click();
      await fill(page, c.fields);
      await page.locator('#bberechnungen').click();
      await expect(dialog).toBeVisible();
      await expect(dialog.locator('#report-title')).toHaveText('kurvenblick');
      expect((await dialog.locator('#report-text').textContent()).split('\n')[0]).toBe(c.message);
      await expect(dialog.locator('.report-buttons button')).toHaveText(['OK', 'Abort']);
      await expect(dialog.locator('.report-buttons u')).toHaveText(['O']);  // OK's access key
      await expect(dialog.locator('.report-icon')).toBeVisible();
      await expect(dialog.locator('.report-buttons button').first()).toBeFocused();
      // The rows appended before the error stay.
      expect((await rows(page)).length).toBe(c.entries);
      if (answer === 'Escape') await page.keyboard.press('Escape');
      else if (answer === 'the close box') await dialog.locator('.report-close').click();
      else await dialog.locator('.report-buttons button', { hasText: answer }).click();
      await expect(dialog).toBeHidden();
      if (answer === 'Abort') {
        await expect(page.locator('#ended')).toContainText('Kurvenblick wurde beendet.');
        await expect(page.locator('#fkurvenblick')).toHaveCount(0);
        return;
      }
      await expect(page.locator('#bberechnungen')).toBeFocused();
    }
  });
}

test('a million rows: End reaches the last, and only the rows in sight are in the page', async ({ page }) => {
  await open(page);
  for (let k = 0; k < 10; ++k) await calculate(page, ['1', '0', String(k), '0', '100000', '1']);
  const list = page.locator('#lb_wertetab');
  await list.focus();
  await page.keyboard.press('End');
  const options = page.locator('#lb_wertetab [role="option"]');
  await expect(options.last()).toHaveAttribute('aria-selected', 'true');
  await expect(options.last()).toHaveText(/^99\.999,00 \| /);
  expect(await options.count()).toBeLessThanOrEqual(20);
  expect(await list.getAttribute('aria-activedescendant')).toBe('entry-1000009');
  await page.keyboard.press('Home');
  await expect(options.first()).toHaveText(' x   | y    | m ');
  expect(await options.count()).toBeLessThanOrEqual(20);
  // The scroll bar dragged to its end shows the last row.
  await list.evaluate((e) => { e.scrollTop = e.scrollHeight; });
  await expect(options.last()).toHaveText(/^99\.999,00 \| /);
  expect(await options.last().getAttribute('aria-posinset')).toBe('1000010');
});

test('a change of the language\'s separators: new rows in the new ones, old rows as they were', async ({ page }) => {
  await open(page);
  await calculate(page, ['0', '0', '1234,5', '0', '1', '1']);
  await page.evaluate(() => {
    Object.defineProperty(navigator, 'language', { get: () => 'en-US', configurable: true });
    window.dispatchEvent(new Event('languagechange'));
  });
  await calculate(page, ['0', '0', '1234.5', '0', '1', '1']);
  const listed = await rows(page);
  expect(listed[1]).toBe('0,00 | 1.234,50 | 0,00');
  expect(listed[3]).toBe('0.00 | 1,234.50 | 0.00');
});

for (const { platform, lineEnd } of kPlatforms) {
  test(`Ctrl+C and "Tabelle kopieren" put the whole list on the clipboard (${platform}'s line ends)`, async ({ page, context }) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await claimPlatform(page, platform);
    await open(page);
    await calculate(page, ['1', '0', '0', '0', '3', '1']);
    await calculate(page, ['1', '0', '-4', '0', '1', '1']);
    await page.locator('#lb_wertetab').focus();
    await page.keyboard.press('Control+c');
    // Each table under its name line, the equation the plot's legend shows.
    const expected = ['f(x) = x\u00b2', 'x\ty\tm', '0,00\t0,00\t0,00', '1,00\t1,00\t2,00', '2,00\t4,00\t4,00',
      'g(x) = x\u00b2 \u2212 4', 'x\ty\tm', '0,00\t-4,00\t0,00', ''].join(lineEnd);
    await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toBe(expected);
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await page.locator('#lb_wertetab').click({ button: 'right' });
    await page.locator('.menu [role="menuitem"]', { hasText: 'Tabelle kopieren' }).click();
    await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toBe(expected);
  });
}

test('a copy of more lines than a clipboard takes is refused at once with the way to save the list', async ({ page, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await open(page);
  // Ten tables of 100000 rows and one of 48566: 1048577 lines with the headers, one too many.
  for (let k = 0; k < 10; ++k) await calculate(page, ['1', '0', String(k), '0', '100000', '1']);
  await calculate(page, ['1', '0', '0', '0', '48566', '1']);
  await page.evaluate(() => navigator.clipboard.writeText('before'));
  const list = page.locator('#lb_wertetab');
  await list.focus();
  await page.keyboard.press('End');
  expect(await list.getAttribute('aria-activedescendant')).toBe('entry-1048576');
  const dialog = page.locator('dialog#report');
  for (const how of ['Ctrl+C', 'Tabelle kopieren']) {
    if (how === 'Ctrl+C') {
      await page.keyboard.press('Control+c');
    } else {
      await list.click({ button: 'right' });
      await page.locator('.menu [role="menuitem"]', { hasText: 'Tabelle kopieren' }).click();
    }
    await expect(dialog, how).toBeVisible();
    expect((await dialog.locator('#report-text').textContent()).split('\n')[0], how).toBe(
      'Die Liste ist zu lang zum Kopieren (mehr als 1.048.576 Zeilen). Speichern Sie sie stattdessen mit \u201eTabelle speichern\u2026\u201c.');
    await expect(dialog.locator('.report-buttons button')).toHaveText(['OK', 'Abort']);
    await dialog.locator('.report-buttons button', { hasText: 'OK' }).click();
    await expect(dialog).toBeHidden();
    expect(await page.evaluate(() => navigator.clipboard.readText()), how).toBe('before');
  }
  // The list is as it was.
  expect(await page.locator('#lb_wertetab [role="option"]').last().getAttribute('aria-posinset')).toBe('1048577');
});
