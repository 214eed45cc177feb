// Saving as the desktop does. Playwright cannot answer the browser's file
// picker, so the page gets a stand-in whose handle is a file of the
// origin's private file system; the download path is tested apart.
import { readFile } from 'node:fs/promises';
import { test, expect, open, calculate, claimPlatform, kPlatforms, decodePng } from './helpers.mjs';

// The stand-in picker: the file named in window.kbPickName (else the
// suggested name) in the private file system's root.
async function standInPicker(page) {
  await page.addInitScript(() => {
    window.showSaveFilePicker = async (options) => {
      const root = await navigator.storage.getDirectory();
      return root.getFileHandle(window.kbPickName ?? options.suggestedName, { create: true });
    };
  });
}

async function privateFile(page, name) {
  return page.evaluate(async (name) => {
    const root = await navigator.storage.getDirectory();
    const file = await (await root.getFileHandle(name)).getFile();
    return [...new Uint8Array(await file.arrayBuffer())];
  }, name).then((bytes) => Buffer.from(bytes));
}

const kExample = ['1', '2', '-3', '-2', '2', '0,5'];
// The example's name line, its equation, and its rows: x from -2 in steps
// of 0,5 while below 2.
const kTitle = 'f(x) = x\u00b2 + 2x \u2212 3';
const kRows = [-2, -1.5, -1, -0.5, 0, 0.5, 1, 1.5].map((x) => [x, x * x + 2 * x - 3, 2 * x + 2]);

// A German user's CSV, read back cell by cell: ';' between cells, CR LF line
// ends, the table under its name line as a text cell.
function checkCsv(bytes) {
  const text = bytes.toString('utf8');
  expect(text.endsWith('\r\n')).toBe(true);
  expect(text.replace(/\r\n/g, '')).not.toContain('\n');
  const lines = text.slice(0, -2).split('\r\n').map((l) => l.split(';'));
  expect(lines[0]).toEqual([kTitle, '', '']);
  expect(lines[1]).toEqual(['x', 'y', 'm']);
  expect(lines.length).toBe(2 + kRows.length);
  lines.slice(2).forEach((cells, i) => {
    // A cell with the decimal comma stands in quotes, as a spreadsheet's stock import wants it.
    const numbers = cells.map((c) => Number(c.replace(/^"(.*)"$/, '$1').replace(',', '.')));
    expect(numbers[0]).toBeCloseTo(kRows[i][0], 5);
    expect(numbers[1]).toBeCloseTo(kRows[i][1], 5);
    expect(numbers[2]).toBeCloseTo(kRows[i][2], 3);
  });
}

test.describe('through the picker', () => {
  test.beforeEach(async ({ page }) => standInPicker(page));

  for (const { platform, lineEnd } of kPlatforms) {
    test(`the list as CSV (Ctrl+S) and as text (the list's menu) on ${platform}`, async ({ page }) => {
      await claimPlatform(page, platform);
      await open(page);
      await calculate(page, kExample);
      await page.keyboard.press('Control+s');
      await expect.poll(() => privateFile(page, 'Wertetabelle.csv').then((b) => b.length, () => 0)).toBeGreaterThan(0);
      checkCsv(await privateFile(page, 'Wertetabelle.csv'));

      await page.evaluate(() => { window.kbPickName = 'Wertetabelle.txt'; });
      await page.locator('#lb_wertetab').click({ button: 'right' });
      await page.locator('.menu [role="menuitem"]', { hasText: 'Tabelle speichern' }).click();
      await expect.poll(() => privateFile(page, 'Wertetabelle.txt').then((b) => b.toString(), () => '')).toContain('\t');
      // The text's lines end as the system's texts do; the CSV's in CR LF everywhere.
      const lines = (await privateFile(page, 'Wertetabelle.txt')).toString().split(lineEnd);
      expect(lines.slice(0, 3)).toEqual([kTitle, 'x\ty\tm', '-2,00\t-3,00\t-2,00']);
      expect(lines.length).toBe(3 + kRows.length);
      expect(lines.at(-1)).toBe('');
      expect(lines.join('')).not.toMatch(/[\r\n]/);
    });
  }

  test('a picked name without an extension gets its type\'s, as on the desktop', async ({ page }) => {
    await open(page);
    await calculate(page, kExample);
    await page.evaluate(() => { window.kbPickName = 'Tabelle'; });
    await page.keyboard.press('Control+s');
    await expect.poll(() => privateFile(page, 'Tabelle.csv').then((b) => b.length, () => 0)).toBeGreaterThan(0);
    checkCsv(await privateFile(page, 'Tabelle.csv'));
    await page.evaluate(() => { window.kbPickName = 'Kurve'; });
    await page.locator('#pb_kurve').click({ button: 'right', position: { x: 40, y: 40 } });
    await page.locator('.menu [role="menuitem"]', { hasText: 'Bild speichern' }).click();
    await expect.poll(() => privateFile(page, 'Kurve.png').then((b) => b.length, () => 0)).toBeGreaterThan(0);
    expect(decodePng(await privateFile(page, 'Kurve.png')).width).toBeGreaterThan(0);
    // No file under the bare names is left.
    expect(await page.evaluate(async () => {
      const names = [];
      for await (const name of (await navigator.storage.getDirectory()).keys()) names.push(name);
      return names.sort();
    })).toEqual(['Kurve.png', 'Tabelle.csv']);
  });

  test('the next picker offers the type saved in last first, its name with that extension', async ({ page }) => {
    await page.addInitScript(() => {
      const picked = window.showSaveFilePicker;
      window.kbOffered = [];
      window.showSaveFilePicker = async (options) => {
        window.kbOffered.push({ name: options.suggestedName, types: options.types.map((t) => t.description) });
        return picked(options);
      };
    });
    await open(page);
    await calculate(page, kExample);
    await page.evaluate(() => { window.kbPickName = 'Werte.txt'; });
    await page.keyboard.press('Control+s');
    await expect.poll(() => privateFile(page, 'Werte.txt').then((b) => b.length, () => 0)).toBeGreaterThan(0);
    await page.evaluate(() => { window.kbPickName = 'Nochmal'; });  // no extension: the type offered
    await page.keyboard.press('Control+s');
    await expect.poll(() => privateFile(page, 'Nochmal.txt').then((b) => b.toString(), () => '')).toContain('x\ty\tm');
    await page.evaluate(() => { window.kbPickName = undefined; });
    await page.locator('#pb_kurve').click({ button: 'right', position: { x: 40, y: 40 } });
    await page.locator('.menu [role="menuitem"]', { hasText: 'Bild speichern' }).click();
    await expect.poll(() => privateFile(page, 'Kurve.png').then((b) => b.length, () => 0)).toBeGreaterThan(0);
    expect(await page.evaluate(() => window.kbOffered)).toEqual([
      { name: 'Wertetabelle.csv', types: ['CSV-Datei', 'Textdatei'] },
      { name: 'Wertetabelle.txt', types: ['Textdatei', 'CSV-Datei'] },
      { name: 'Kurve.png', types: ['PNG-Bild', 'SVG-Grafik'] },  // the picture's type is its own
    ]);
  });

  test('a save cancelled in the middle leaves the old file as it was', async ({ page }) => {
    // The picker's file, whose stream takes the first piece and then holds
    // the save until "Abbrechen" has been clicked: the save outlasts the half
    // second before the progress shows however fast the machine is.
    await page.addInitScript(() => {
      const picked = window.showSaveFilePicker;
      window.showSaveFilePicker = async (options) => {
        const handle = await picked(options);
        return {
          name: handle.name,
          createWritable: async () => {
            const stream = await handle.createWritable();
            // Bubbling up to the document, a click has reached the button's own handler first.
            const cancelled = new Promise((resolve) => document.addEventListener('click', (e) => {
              if (e.target.closest('#saving .saving-cancel')) resolve();
            }));
            return {
              write: async (piece) => {
                await stream.write(piece);
                window.kbPieces = (window.kbPieces ?? 0) + 1;
                await cancelled;
              },
              close: async () => { window.kbClosed = true; await stream.close(); },
              abort: async () => { window.kbAborted = true; await stream.abort(); },
            };
          },
        };
      };
    });
    await open(page);
    await page.evaluate(async () => {
      const root = await navigator.storage.getDirectory();
      const writable = await (await root.getFileHandle('Wertetabelle.csv', { create: true })).createWritable();
      await writable.write('the old file');
      await writable.close();
    });
    await calculate(page, kExample);
    await page.keyboard.press('Control+s');
    const progress = page.locator('dialog#saving');
    await expect(progress).toHaveClass(/shown/);  // after half a second
    await expect(progress.locator('.saving-text')).toHaveText('Tabelle wird gespeichert\u2026');
    expect(await page.evaluate(() => window.kbPieces)).toBe(1);
    await progress.locator('button', { hasText: 'Abbrechen' }).click();
    await expect(progress).toBeHidden();
    expect(await page.evaluate(() => [window.kbPieces, window.kbAborted ?? false, window.kbClosed ?? false]))
      .toEqual([1, true, false]);
    expect((await privateFile(page, 'Wertetabelle.csv')).toString()).toBe('the old file');
    await expect(page.locator('dialog#report')).toBeHidden();  // a cancel is no failure
  });

  test('the plot as SVG and as PNG at twice its size', async ({ page }) => {
    await open(page);
    await calculate(page, kExample);
    const plot = page.locator('#pb_kurve');
    for (const name of ['Kurve.svg', 'Kurve.png']) {
      await page.evaluate((name) => { window.kbPickName = name; }, name);
      await plot.click({ button: 'right', position: { x: 40, y: 40 } });
      await page.locator('.menu [role="menuitem"]', { hasText: 'Bild speichern' }).click();
      await expect.poll(() => privateFile(page, name).then((b) => b.length, () => 0)).toBeGreaterThan(0);
    }
    const svg = (await privateFile(page, 'Kurve.svg')).toString();
    expect(svg).toMatch(/^<\?xml[^>]*>\s*<svg/);
    expect(await svgTexts(page, svg)).toContain('f(x) = x\u00b2 + 2x \u2212 3');
    const picture = decodePng(await privateFile(page, 'Kurve.png'));
    const canvas = await plot.evaluate((c) => [c.width, c.height]);
    expect([picture.width, picture.height]).toEqual([2 * canvas[0], 2 * canvas[1]]);
    // The SVG laid out at the PNG's size, as the PNG is.
    expect(svg).toMatch(new RegExp(`<svg[^>]* width="${picture.width}" height="${picture.height}"`));
    // The background, and f's blue somewhere along the middle rows.
    expect(picture.pixel(1, 1)).toEqual([255, 255, 255]);
    let blue = 0;
    for (let y = 0; y < picture.height; ++y)
      for (let x = 0; x < picture.width; x += 2) if (picture.pixel(x, y).join() === '31,95,191') ++blue;
    expect(blue).toBeGreaterThan(100);
  });

  test('a saved picture of twelve tables names all twelve in its legend', async ({ page }) => {
    await open(page);
    // Rising halves of parabolas, each above the one before: the top left corner stays free.
    for (let k = 0; k < 12; ++k) await calculate(page, ['1', '0', String(k - 11), '0', '10', '0,5']);
    const plot = page.locator('#pb_kurve');
    for (const name of ['Kurve.svg', 'Kurve.png']) {
      await page.evaluate((name) => { window.kbPickName = name; }, name);
      await plot.click({ button: 'right', position: { x: 40, y: 40 } });
      await page.locator('.menu [role="menuitem"]', { hasText: 'Bild speichern' }).click();
      await expect.poll(() => privateFile(page, name).then((b) => b.length, () => 0)).toBeGreaterThan(0);
    }
    const texts = await svgTexts(page, (await privateFile(page, 'Kurve.svg')).toString());
    const names = new Set(texts.filter((t) => t.includes('(x) = ')));
    expect(names.size).toBe(12);
    expect(texts.some((t) => t.includes('weitere'))).toBe(false);
    // Every colour of the tables' in the PNG: the curves and the legend's samples.
    const picture = decodePng(await privateFile(page, 'Kurve.png'));
    const seen = new Set();
    for (let y = 0; y < picture.height; ++y)
      for (let x = 0; x < picture.width; ++x) seen.add(picture.pixel(x, y).join());
    for (const colour of ['31,95,191', '0,158,115', '204,121,167', '86,180,233', '64,64,64']) expect(seen).toContain(colour);
  });
});

// The page's downloads: the list through Ctrl+S, the plot through its menu.
const kDownloads = [
  {
    what: 'the list',
    open: (page) => page.keyboard.press('Control+s'),
    title: 'Tabelle speichern',
    offered: ['CSV-Datei (.csv)', 'Textdatei (.txt)', 'Abbrechen'],
    choices: [['CSV-Datei', 'Wertetabelle.csv'], ['Textdatei', 'Wertetabelle.txt']],
  },
  {
    what: 'the plot',
    open: async (page) => {
      await page.locator('#pb_kurve').click({ button: 'right', position: { x: 40, y: 40 } });
      await page.locator('.menu [role="menuitem"]', { hasText: 'Bild speichern' }).click();
    },
    title: 'Bild speichern',
    offered: ['PNG-Bild (.png)', 'SVG-Grafik (.svg)', 'Abbrechen'],
    choices: [['SVG-Grafik', 'Kurve.svg'], ['PNG-Bild', 'Kurve.png']],
  },
];

// A downloaded file read back by its type.
// An SVG's texts as the browser's XML parser reads them: a text's words may
// lie in pieces of their own.
function svgTexts(page, svg) {
  return page.evaluate((svg) => [...new DOMParser().parseFromString(svg, 'image/svg+xml')
    .querySelectorAll('text')].map((t) => t.textContent), svg);
}

async function checkDownload(page, name, bytes, canvas) {
  if (name.endsWith('.csv')) {
    checkCsv(bytes);
  } else if (name.endsWith('.txt')) {
    const lines = bytes.toString().split('\n');
    expect(lines.slice(0, 2)).toEqual([kTitle, 'x\ty\tm']);
    expect(lines.length).toBe(3 + kRows.length);
    lines.slice(2, 2 + kRows.length).forEach((line, i) => {
      const cells = line.split('\t').map((c) => Number(c.replace(',', '.')));
      expect(cells[0]).toBeCloseTo(kRows[i][0], 5);
      expect(cells[1]).toBeCloseTo(kRows[i][1], 2);
    });
  } else if (name.endsWith('.svg')) {
    expect(bytes.toString()).toMatch(/^<\?xml[^>]*>\s*<svg/);
    expect(await svgTexts(page, bytes.toString())).toContain('f(x) = x\u00b2 + 2x \u2212 3');
  } else {
    const picture = decodePng(bytes);
    expect([picture.width, picture.height]).toEqual([2 * canvas[0], 2 * canvas[1]]);
  }
}

for (const d of kDownloads) {
  test(`without a picker: ${d.what} as a download named by its type, asked first, the last one's offered; "Abbrechen" saves nothing`, async ({ page }) => {
    await page.addInitScript(() => { delete window.showSaveFilePicker; });
    await open(page);
    await calculate(page, kExample);
    const dialog = page.locator('dialog#save-type');
    const types = dialog.locator('button');
    const canvas = await page.locator('#pb_kurve').evaluate((c) => [c.width, c.height]);
    // The type offered first has the focus: the first type, then the one saved in last.
    let kept = d.offered[0].split(' (')[0];
    for (const [choice, name] of d.choices) {
      await d.open(page);
      await expect(dialog.locator('.save-type-title')).toHaveText(d.title);
      await expect(types).toHaveText(d.offered);
      await expect(types.filter({ hasText: kept })).toBeFocused();
      const download = page.waitForEvent('download');
      await types.filter({ hasText: choice }).click();
      const file = await download;
      expect(file.suggestedFilename()).toBe(name);
      await checkDownload(page, name, await readFile(await file.path()), canvas);
      kept = choice;
    }
    let downloads = 0;
    page.on('download', () => ++downloads);
    await d.open(page);
    await types.filter({ hasText: 'Abbrechen' }).click();
    await expect(dialog).toBeHidden();
    // The page goes on: the next save asks again.
    await d.open(page);
    await expect(dialog).toBeVisible();
    await page.keyboard.press('Escape');
    await expect(dialog).toBeHidden();
    expect(downloads).toBe(0);
  });
}

test('"Bild kopieren" puts a PNG of the plot on the clipboard', async ({ page, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await open(page);
  await calculate(page, kExample);
  await page.locator('#pb_kurve').click({ button: 'right', position: { x: 40, y: 40 } });
  await page.locator('.menu [role="menuitem"]', { hasText: 'Bild kopieren' }).click();
  await expect.poll(async () => page.evaluate(async () => {
    const items = await navigator.clipboard.read();
    const item = items.find((i) => i.types.includes('image/png'));
    return item ? [...new Uint8Array(await (await item.getType('image/png')).arrayBuffer())] : [];
  }).then((b) => b.length), { message: 'a PNG on the clipboard' }).toBeGreaterThan(0);
  const bytes = Buffer.from(await page.evaluate(async () => {
    const items = await navigator.clipboard.read();
    return [...new Uint8Array(await (await items[0].getType('image/png')).arrayBuffer())];
  }));
  const picture = decodePng(bytes);
  const canvas = await page.locator('#pb_kurve').evaluate((c) => [c.width, c.height]);
  expect([picture.width, picture.height]).toEqual(canvas);
  expect(picture.pixel(0, 0)).toEqual([255, 255, 255]);  // the background
});

test('a failed save is reported as on the desktop, and its stream aborted', async ({ page }) => {
  await page.addInitScript(() => {
    window.showSaveFilePicker = async () => ({
      name: 'Voll.csv',
      createWritable: async () => ({
        write: async () => { throw new DOMException('There is not enough space on the disk.', 'QuotaExceededError'); },
        close: async () => { window.kbClosed = true; },
        abort: async () => { window.kbAborted = true; },
      }),
    });
  });
  await open(page);
  await calculate(page, kExample);
  await page.keyboard.press('Control+s');
  const dialog = page.locator('dialog#report');
  await expect(dialog).toBeVisible();
  await expect(dialog.locator('#report-title')).toHaveText('kurvenblick');
  expect((await dialog.locator('#report-text').textContent()).split('\n')[0])
    .toBe('Cannot save "Voll.csv": There is not enough space on the disk.');
  await expect(dialog.locator('.report-buttons button')).toHaveText(['OK', 'Abort']);
  expect(await page.evaluate(() => [window.kbAborted ?? false, window.kbClosed ?? false])).toEqual([true, false]);
  await dialog.locator('.report-buttons button', { hasText: 'OK' }).click();
  await expect(page.locator('#fkurvenblick')).toBeVisible();
});
