// The list as a link: "Link kopieren" from the list's menu, the link opened
// in another language, the address without it afterwards, a long list
// restored, and broken or hostile links that start the page with a line
// saying what they left out.
import { test, expect, open, fill, calculate } from './helpers.mjs';

// Every entry's text, the list scrolled through (only the rows in sight are in the page).
async function allRows(page) {
  const list = page.locator('#lb_wertetab');
  const count = await list.evaluate((e) => Number(e.querySelector('[role="option"]')?.getAttribute('aria-setsize') ?? 0));
  const texts = new Map();
  for (let guard = 0; texts.size < count && guard < count + 2; ++guard) {
    for (const [entry, text] of await list.locator('[role="option"]').evaluateAll((rows) =>
      rows.map((r) => [Number(r.dataset.entry), r.textContent])))
      texts.set(entry, text);
    await list.evaluate((e) => { e.scrollTop += e.clientHeight / 2; });
  }
  await list.evaluate((e) => { e.scrollTop = 0; });
  return [...texts.keys()].sort((a, b) => a - b).map((k) => texts.get(k));
}

// A click whose error the report shows, answered OK.
async function calculateToError(page, fields, message) {
  await fill(page, fields);
  await page.locator('#bberechnungen').click();
  const dialog = page.locator('dialog#report');
  await expect(dialog).toBeVisible();
  expect((await dialog.locator('#report-text').textContent()).split('\n')[0]).toBe(message);
  await dialog.locator('.report-buttons button', { hasText: 'OK' }).click();
  await expect(dialog).toBeHidden();
}

// The console's errors and the page's uncaught exceptions.
function watchErrors(page) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  return errors;
}

async function ready(page) {
  await expect(page.locator('html')).toHaveAttribute('data-ready', 'true', { timeout: 60_000 });
}

const kThree = {
  de: [['1', '2', '-3', '-2', '2', '0,5'], ['1', '0', '0', '1e19', '5e19', '1e19'], ['0,5', '0', '1234,5', '-1,25', '1', '0,25']],
  en: [['1', '2', '-3', '-2', '2', '0.5'], ['1', '0', '0', '1e19', '5e19', '1e19'], ['0.5', '0', '1234.5', '-1.25', '1', '0.25']],
};

test('three clicks, one ended by an error, handed on as a link and opened in en-US', async ({ page, context, browser, baseURL }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await open(page);
  // The plain address starts empty and the list is kept nowhere.
  expect(new URL(page.url()).hash).toBe('');
  await expect(page.locator('#lb_wertetab [role="option"]')).toHaveCount(0);
  await expect(page.locator('#link-status')).toBeHidden();
  await calculate(page, kThree.de[0]);
  await calculateToError(page, kThree.de[1], 'Floating point overflow.');
  await calculate(page, kThree.de[2]);
  const german = await allRows(page);
  expect(german).toHaveLength(21);
  expect(await page.evaluate(() => [location.hash, localStorage.length, sessionStorage.length])).toEqual(['', 0, 0]);

  await page.locator('#lb_wertetab').click({ button: 'right' });
  await expect(page.locator('.menu [role="menuitem"]')).toHaveText(['Tabelle kopierenStrg+C', 'Tabelle speichern…Strg+S', 'Drucken…Strg+P', 'Link kopieren']);
  await page.locator('.menu [role="menuitem"]', { hasText: 'Link kopieren' }).click();
  await expect(page.locator('#link-status')).toHaveText(/Der Link zur Liste ist in der Zwischenablage\./);
  const link = await page.evaluate(() => navigator.clipboard.readText());
  expect(link.startsWith(`${baseURL}#kb1~`)).toBe(true);
  // Copying it wrote nothing into the page's own address.
  expect(new URL(page.url()).hash).toBe('');

  // The same numbers typed in en-US, for comparison, and the link opened there.
  const english = await browser.newContext({ locale: 'en-US', viewport: { width: 688, height: 452 }, baseURL });
  try {
    const typed = await english.newPage();
    await open(typed);
    await calculate(typed, kThree.en[0]);
    await calculateToError(typed, kThree.en[1], 'Floating point overflow.');
    await calculate(typed, kThree.en[2]);
    const expected = await allRows(typed);

    const opened = await english.newPage();
    const errors = watchErrors(opened);
    await opened.goto(link);
    await ready(opened);
    // The fragment is gone from the address: a reload starts empty.
    expect(new URL(opened.url()).hash).toBe('');
    expect(opened.url()).toBe(baseURL);
    // No report of the overflow again, and nothing left out.
    await expect(opened.locator('dialog#report')).toBeHidden();
    await expect(opened.locator('#link-status')).toBeHidden();
    const restored = await allRows(opened);
    expect(restored).toEqual(expected);
    expect(restored[1]).toBe('-2.00 | -3.00 | -2.00');
    expect(german[1]).toBe('-2,00 | -3,00 | -2,00');
    // The overflowed click's header and its one row, then the third table.
    expect(restored[9]).toBe(' x   | y    | m ');
    expect(restored[10]).toBe('9,999,999,981,000,000,000.00 | 99,999,996,800,000,000,000,000,000,000,000,000,000.00 | 0.00');
    expect(restored[12]).toBe('-1.25 | 1,235.28 | -1.25');
    // Names as the clicks gave them: the third table is h.
    await expect(opened.locator('#pb_kurve')).toHaveAttribute('aria-label', /h\(x\)/);
    await opened.reload();
    await ready(opened);
    await expect(opened.locator('#lb_wertetab [role="option"]')).toHaveCount(0);
    expect(errors).toEqual([]);
  } finally {
    await english.close();
  }
});

test('a hundred clicks of 100000 rows restored from a link', async ({ page }) => {
  test.setTimeout(120_000);
  const errors = watchErrors(page);
  let link = 'kb1';
  for (let k = 0; k < 100; ++k) link += `~%2C.!1!0!${k}!0!100000!1`;
  await page.goto(`/#${link}`);
  await ready(page);
  await expect(page.locator('#link-status')).toBeHidden();
  const list = page.locator('#lb_wertetab');
  await list.focus();
  await page.keyboard.press('End');
  const last = page.locator('#lb_wertetab [role="option"]').last();
  await expect(last).toHaveAttribute('aria-selected', 'true');
  await expect(last).toHaveAttribute('aria-setsize', String(100 * 100001));
  await expect(last).toHaveText('99.999,00 | 9.999.800.320,00 | 199.998,09');
  expect(errors).toEqual([]);
});

const kClick = '~%2C.!1!0!0!0!3!1';  // three rows
const kBroken = [
  { name: 'no link at all', fragment: 'hello', entries: 0, line: /^Der Link war nicht lesbar \(er enthält dort Zeichen, / },
  { name: 'a later version', fragment: `kb2${kClick}`, entries: 0, line: /^Der Link stammt aus einer neueren Fassung von Kurvenblick/ },
  { name: 'cut off in its second click', fragment: `kb1${kClick}~%2C.!1!0`, entries: 4, line: /^Der Link war nur bis zur 1\. Berechnung lesbar \(er enthält dort Zeichen/ },
  { name: 'a text too many', fragment: `kb1${kClick}${kClick}!1`, entries: 4, line: /^Der Link war nur bis zur 1\. Berechnung lesbar/ },
  { name: 'a broken escape', fragment: `kb1${kClick}~%2C.!%ZZ!0!0!0!1!1`, entries: 4, line: /^Der Link war nur bis zur 1\. Berechnung lesbar/ },
  { name: 'markup as it is', fragment: `kb1${kClick}~%2C.!<img src=x onerror="window.kbHit=1">!0!0!0!1!1`, entries: 4, line: /^Der Link war nur bis zur 1\. Berechnung lesbar/ },
  { name: 'markup escaped', fragment: `kb1~%2C.!%3Cscript%3Ewindow.kbHit%3D1%3C%2Fscript%3E!0!0!0!1!1`, entries: 0, line: /^Der Link war nicht lesbar \(die 1\. Berechnung ergibt keine Tabelle\)/ },
  { name: 'a script address', fragment: 'javascript:window.kbHit=1', entries: 0, line: /^Der Link war nicht lesbar/ },
  { name: 'control characters', fragment: `kb1${kClick}~%0A%0D!1!0!0!0!1!1`, entries: 4, line: /^Der Link war nur bis zur 1\. Berechnung lesbar/ },
  { name: 'a NUL for a text', fragment: `kb1${kClick}${kClick}~%2C.!%00!0!0!0!1!1`, entries: 8, line: /^Der Link war nur bis zur 2\. Berechnung lesbar \(die 3\. Berechnung ergibt keine Tabelle\)/ },
  { name: 'a table of a billion rows', fragment: `kb1${kClick}~%2C.!1!0!0!0!1000000000!1`, entries: 4, line: /\(die 2\. Berechnung ergibt keine Tabelle\)/ },
  { name: 'over 64 KB', fragment: `kb1${`~%2C.!${'%20'.repeat(3000)}1!0!0!0!1!1`.repeat(30)}`, entries: 14, line: /^Der Link war nur bis zur 7\. Berechnung lesbar \(er ist länger als 64 KB\)/ },
  { name: 'twenty thousand clicks', fragment: `kb1${'~%2C.!1!0!0!0!1!1'.repeat(20_000)}`, entries: 2000, line: /^Der Link war nur bis zur 1000\. Berechnung lesbar \(er enthält mehr als 1\.000 Berechnungen\)/ },
];

for (const c of kBroken) {
  test(`a broken link starts the page with a line: ${c.name}`, async ({ page }) => {
    test.setTimeout(90_000);
    const errors = watchErrors(page);
    await page.goto(`/#${c.fragment}`);
    await ready(page);
    const line = page.locator('#link-status[role="status"]');
    await expect(line).toBeVisible();
    await expect(line).toHaveText(c.line);
    const count = await page.locator('#lb_wertetab [role="option"]').first()
      .getAttribute('aria-setsize', { timeout: 1000 }).catch(() => '0');
    expect(Number(count)).toBe(c.entries);
    expect(new URL(page.url()).hash).toBe('');
    await expect(page.locator('dialog#report')).toBeHidden();
    // Nothing of the fragment ran or became markup.
    expect(await page.evaluate(() => [window.kbHit, document.querySelectorAll('#link-status *').length])).toEqual([undefined, 2]);
    // The window works on.
    await calculate(page, ['1', '0', '0', '0', '3', '1']);
    await expect(page.locator('#lb_wertetab [role="option"]').first()).toHaveAttribute('aria-setsize', String(c.entries + 4));
    expect(errors).toEqual([]);
  });
}

test('a bare "#" is the plain page', async ({ page }) => {
  const errors = watchErrors(page);
  await page.goto('/#');
  await ready(page);
  await expect(page.locator('#link-status')).toBeHidden();
  await expect(page.locator('#lb_wertetab [role="option"]')).toHaveCount(0);
  expect(errors).toEqual([]);
});
