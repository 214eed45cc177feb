// The worksheet as the page prints it: Chromium's print to PDF read back by
// poppler's pdftotext and rendered by pdftoppm: every row of both tables in
// its separators, both equations, none of the window's controls, and each
// table's colour within the plot.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test, expect, open, calculate, decodePng } from './helpers.mjs';

const run = (program, args) => execFileSync(program, args, { timeout: 60000 });

// A printed PDF's text, its page count and size, and page 1 as pixels at dpi.
function readBack(pdf, dpi) {
  const dir = mkdtempSync(join(tmpdir(), 'kb-print-'));
  try {
    const file = join(dir, 'worksheet.pdf');
    writeFileSync(file, pdf);
    const text = run('pdftotext', ['-layout', file, '-']).toString('utf8');
    const info = run('pdfinfo', [file]).toString('utf8');
    run('pdftoppm', ['-png', '-r', String(dpi), '-f', '1', '-l', '1', '-singlefile', file, join(dir, 'page')]);
    return { text, info, page: decodePng(readFileSync(join(dir, 'page.png'))) };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The cells of pdftotext's lines: a row's single blanks kept, columns parted by wider gaps.
const cellsOf = (text) => new Set(text.split('\n').flatMap((l) => l.split(/\s{2,}/)).map((c) => c.trim()).filter(Boolean));

test('"Drucken…" and Ctrl+P print the worksheet, not the screen', async ({ page, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.addInitScript(() => {
    window.kbPrints = 0;
    window.print = () => { window.kbPrints += 1; };
  });
  await open(page);
  await calculate(page, ['0,5', '-2', '-6', '-30', '31', '1']);  // 61 rows, German
  await page.evaluate(() => {
    Object.defineProperty(navigator, 'language', { get: () => 'en-US', configurable: true });
    window.dispatchEvent(new Event('languagechange'));
  });
  await calculate(page, ['-1', '0', '1000', '-40', '40', '0.1']);  // about 800 rows, English

  // The plot's menu's last entry prints; so does Ctrl+P from a field.
  await page.locator('#pb_kurve').click({ button: 'right', position: { x: 60, y: 60 } });
  const entry = page.locator('.menu [role^="menuitem"]').last();
  await expect(entry).toHaveText('Drucken\u2026Strg+P');
  await entry.click();
  await expect.poll(() => page.evaluate(() => window.kbPrints)).toBe(1);
  await page.locator('#e_a').focus();
  await page.keyboard.press('Control+p');
  await expect.poll(() => page.evaluate(() => window.kbPrints)).toBe(2);
  const pages = await page.locator('#worksheet .worksheet-page').count();
  expect(pages).toBeGreaterThan(1);

  // Every row of the list, from its copy (the list shows only the rows in sight).
  await page.locator('#lb_wertetab').focus();
  await page.keyboard.press('Control+c');
  await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toContain('\t');
  const rows = (await page.evaluate(() => navigator.clipboard.readText())).split(/\r?\n/)
    .map((l) => l.split('\t')).filter((c) => c.length === 3 && c[0] !== 'x').map((c) => c.join(' | '));
  expect(rows.length).toBeGreaterThanOrEqual(61 + 800);
  const pdf = await page.pdf({ preferCSSPageSize: true, printBackground: true });
  const { text, info, page: first } = readBack(pdf, 60);
  expect(info).toMatch(/Page size:\s+612 x 792 pts/);  // Letter, for en-US
  expect(info).toMatch(new RegExp(`Pages:\\s+${pages}\\n`));
  const cells = cellsOf(text);
  for (const row of rows) expect(cells.has(row), row).toBe(true);
  expect(cells.has('-30,00 | 504,00 | -32,00')).toBe(true);
  expect(cells.has('-40.00 | -600.00 | 80.00')).toBe(true);
  expect(text).toContain(' | 1,000.00 | ');
  expect(text).toContain('f(x) = 0,5x\u00b2 \u2212 2x \u2212 6');
  expect(text).toContain('g(x) = \u2212x\u00b2 + 1000');
  for (const control of ['Berechnungen', 'Tabelle l\u00f6schen', 'Close', 'Schlie\u00dfen', 'Drucken', 'Tabelle kopieren'])
    expect(text).not.toContain(control);

  // Page 1: each table's colour inside the plot's box, which spans the
  // text's width below the equations (15 mm margins).
  const mm = (v) => Math.round((v * 60) / 25.4);
  const near = (p, [r, g, b]) => Math.abs(p[0] - r) + Math.abs(p[1] - g) + Math.abs(p[2] - b) < 60;
  const count = (colour, top, bottom) => {
    let n = 0;
    for (let y = top; y < bottom; ++y)
      for (let x = mm(15); x < first.width - mm(15); ++x) if (near(first.pixel(x, y), colour)) ++n;
    return n;
  };
  const colours = [[31, 95, 191], [0, 158, 115]];
  for (const colour of colours) expect(count(colour, mm(40), first.height - mm(25))).toBeGreaterThan(10);
});

test('the browser\'s own print gives the worksheet too', async ({ page }) => {
  await open(page);
  await calculate(page, ['1', '0', '-4', '-3', '3', '1']);
  const { text } = readBack(await page.pdf({ preferCSSPageSize: true }), 30);
  expect(text).toContain('f(x) = x\u00b2 \u2212 4');
  expect(text).toContain('Seite 1 von 2');
  expect(text).not.toContain('Berechnungen');
});
