// The cases every engine runs (engines/run.mjs), written once over the
// adapter's few calls (engines/page.mjs). Each gets a browser (or a browser context) of its own,
// German, with an empty download folder: { b, url, downloads, serve, waitForFile }.
// A case that the engine or its driver cannot play returns { skip: reason };
// one that passed may return { note } about the way it took.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import {
  waitFor, ready, open, shown, waitShown, click, fill, calculate, entries, allRows, calculateToReport, focused,
} from './page.mjs';

// The worked example's rows as the desktop's golden text file has them.
const kWorkedExampleRows = readFileSync(new URL('../../window/tests/golden/tables.txt', import.meta.url), 'utf8')
  .split('\n').slice(2, 26).map((line) => line.split('\t').join(' | '));
const kExample = ['1', '2', '-3', '-2', '2', '0,5'];
const kExampleTitle = 'f(x) = x\u00b2 + 2x \u2212 3';
const kExampleRows = [-2, -1.5, -1, -0.5, 0, 0.5, 1, 1.5].map((x) => [x, x * x + 2 * x - 3, 2 * x + 2]);
const kOverflow = ['1', '0', '0', '1e19', '5e19', '1e19'];
const kBadField = ['abc', '0', '0', '0', '1', '1'];

// A number as the page writes it in German: two decimals, the comma, points between thousands.
const german = (v) => v.toLocaleString('de-DE', { minimumFractionDigits: 2, maximumFractionDigits: 2 });
const fromGerman = (text) => Number(text.trim().replace(/^"(.*)"$/, '$1').replace(/\./g, '').replace(',', '.'));

// The saved CSV read back cell by cell: ';' between cells, CR LF line ends,
// the name line on top.
function checkCsv(bytes) {
  const text = bytes.toString('utf8');
  assert.ok(text.endsWith('\r\n'), 'the CSV ends with CR LF');
  assert.doesNotMatch(text.replace(/\r\n/g, ''), /\n/, 'no bare line feed in the CSV');
  const lines = text.slice(0, -2).split('\r\n').map((l) => l.split(';'));
  assert.deepEqual(lines[0], [kExampleTitle, '', ''], 'the CSV\'s name line');
  assert.deepEqual(lines[1], ['x', 'y', 'm'], 'the CSV\'s column heads');
  assert.equal(lines.length, 2 + kExampleRows.length, 'the CSV\'s lines');
  // Every value of these rows has two decimals at most: each cell is exact.
  lines.slice(2).forEach((cells, i) =>
    assert.deepEqual(cells, kExampleRows[i].map((v) => `"${german(v)}"`), `CSV row ${i + 1}`));
}

function checkText(bytes) {
  const lines = bytes.toString('utf8').split('\n');
  assert.deepEqual(lines.slice(0, 3), [kExampleTitle, 'x\ty\tm', '-2,00\t-3,00\t-2,00'], 'the text\'s first lines');
  assert.equal(lines.length, 3 + kExampleRows.length, 'the text\'s lines, the last one ended');
  assert.equal(lines.at(-1), '', 'the text ends with its line end');
  lines.slice(2, -1).forEach((line, i) => assert.equal(line, kExampleRows[i].map(german).join('\t'), `text row ${i + 1}`));
}

export const cases = [
  {
    name: 'start: the window ready, German separators',
    async run({ b, url }) {
      await open(b, url);
      assert.equal(await b.evaluate(() => navigator.language), 'de-DE', 'the browser\'s language');
      assert.ok(await shown(b, '#fkurvenblick'), 'the window is shown');
      assert.equal(await entries(b), 0, 'the list starts empty');
      await calculate(b, ['0', '0', '1234,5', '0', '1', '1']);
      assert.deepEqual(await allRows(b), [' x   | y    | m ', '0,00 | 1.234,50 | 0,00'], 'a row in German separators');
    },
  },
  {
    name: 'the worked example: a = 0,5, b = -2, c = -6 from -4 to 8 in steps of 0,5',
    async run({ b, url }) {
      await open(b, url);
      await fill(b, ['0,5', '-2', '-6', '-4', '8', '0,5']);
      await click(b, '#bberechnungen');
      await waitFor(b, 'the analysis', () => document.getElementById('lb_analyse').textContent.includes('Nullstellen'));
      assert.equal(await b.evaluate(() => document.getElementById('lb_analyse').textContent.replace(/\s+/g, ' ')),
        'Scheitelpunkt S(2,00 | -8,00), Tiefpunkt Nullstellen x\u2081 = -2,00, x\u2082 = 6,00', 'the analysis');
      const rows = await allRows(b);
      assert.equal(rows[0], ' x   | y    | m ', 'the head row');
      // x from -4 while below 8: 24 rows, none for 8.
      assert.equal(rows.length, 1 + 24, 'the rows');
      // Every row to the last digit, as the desktop writes it (the golden
      // text file's first table): the same core, so the same digits, in any engine.
      assert.deepEqual(rows.slice(1), kWorkedExampleRows, 'the rows, each to the last digit');
      assert.match(await b.evaluate(() => document.getElementById('pb_kurve').getAttribute('aria-label')),
        /^f\(x\) = 0,5x\u00b2 \u2212 2x \u2212 6/, 'the plot\'s name of the curve');
    },
  },
  {
    name: 'tables with and without an error: the report answered OK',
    async run({ b, url }) {
      await open(b, url);
      await calculate(b, kExample);
      assert.equal(await entries(b), 9, 'a head row and eight rows');
      // The overflow keeps the rows before it.
      await calculateToReport(b, kOverflow, 'Floating point overflow.');
      await click(b, 'dialog#report .report-buttons button', { text: 'OK' });
      await waitShown(b, 'dialog#report', false);
      assert.equal(await focused(b), 'bberechnungen', 'the focus back on "Berechnungen"');
      assert.equal(await entries(b), 9 + 2, 'the overflowing table\'s head and first row kept');
      await calculateToReport(b, kBadField, '"abc" is an invalid float.');
      // OK by its access key (Firefox's driver sends Enter, but its button does not click on it).
      await b.press('o');
      await waitShown(b, 'dialog#report', false);
      assert.equal(await entries(b), 11, 'nothing added by a field that is no number');
      await calculate(b, ['0,5', '0', '1234,5', '-1,25', '1', '0,25']);
      const rows = await allRows(b);
      assert.equal(rows.length, 11 + 10, 'all four clicks\' rows');
      assert.equal(rows.at(-1), '0,75 | 1.234,78 | 0,75', 'the last table\'s last row');
    },
  },
  {
    name: 'the report answered Abort ends the program',
    async run({ b, url }) {
      await open(b, url);
      await calculateToReport(b, kOverflow, 'Floating point overflow.');
      await click(b, 'dialog#report .report-buttons button', { text: 'Abort' });
      await waitShown(b, '#ended');
      assert.match(await b.evaluate(() => document.getElementById('ended').textContent), /Kurvenblick wurde beendet\./);
      assert.equal(await b.evaluate(() => document.getElementById('fkurvenblick')), null, 'the window gone');
      assert.equal(await focused(b), 'restart', 'the focus on "Neu starten"');
      // "Neu starten" loads the page again: the old document, marked, is not the one to wait for.
      await b.evaluate(() => { window.kbEnded = true; });
      await click(b, '#restart');
      await waitFor(b, 'the page loaded again after "Neu starten"', () => !window.kbEnded && document.readyState !== 'loading', [], 30);
      await ready(b);
      assert.ok(await shown(b, '#fkurvenblick'), 'the window back after "Neu starten"');
    },
  },
  {
    name: 'downloads: "Tabelle speichern…" as CSV (Ctrl+S) and as text (the list\'s menu), read back',
    async run({ b, url, waitForFile }) {
      await open(b, url);
      if (await b.evaluate(() => typeof window.showSaveFilePicker === 'function'))
        return { skip: 'the engine has a file picker, which no driver answers: the page does not download' };
      await calculate(b, kExample);
      await b.press('Ctrl+s');
      await waitShown(b, 'dialog#save-type');
      assert.deepEqual(await b.evaluate(() => {
        const d = document.querySelector('dialog#save-type');
        return [d.querySelector('.save-type-title').textContent, [...d.querySelectorAll('button')].map((x) => x.textContent)];
      }), ['Tabelle speichern', ['CSV-Datei (.csv)', 'Textdatei (.txt)', 'Abbrechen']], 'the type dialog');
      await click(b, 'dialog#save-type button', { text: 'CSV-Datei' });
      checkCsv(await waitForFile('Wertetabelle.csv'));

      await click(b, '#lb_wertetab', { button: 'right' });
      await click(b, '.menu [role="menuitem"]', { text: 'Tabelle speichern' });
      await waitShown(b, 'dialog#save-type');
      // The type saved in last is offered first.
      assert.equal(await b.evaluate(() => document.activeElement.textContent), 'CSV-Datei (.csv)', 'the type offered first');
      await click(b, 'dialog#save-type button', { text: 'Textdatei' });
      checkText(await waitForFile('Wertetabelle.txt'));
    },
  },
  {
    name: 'the link: "Link kopieren", then the link opened in a page of its own',
    async run({ b, url }) {
      await open(b, url);
      await calculate(b, kExample);
      await calculateToReport(b, kOverflow, 'Floating point overflow.');
      await click(b, 'dialog#report .report-buttons button', { text: 'OK' });
      await waitShown(b, 'dialog#report', false);
      await calculate(b, ['0,5', '0', '1234,5', '-1,25', '1', '0,25']);
      const listed = await allRows(b);
      // What the page hands the clipboard, noted on its way there.
      await b.evaluate(() => {
        if (!navigator.clipboard) return;
        const write = navigator.clipboard.writeText.bind(navigator.clipboard);
        navigator.clipboard.writeText = (text) => { window.kbCopied = text; return write(text); };
      });
      await click(b, '#lb_wertetab', { button: 'right' });
      await click(b, '.menu [role="menuitem"]', { text: 'Link kopieren' });
      await waitShown(b, '#link-status');
      // Where the engine refuses the page the clipboard, the page shows the link to copy by hand.
      const [said, link] = await waitFor(b, 'the link copied or shown', () => {
        const status = document.getElementById('link-status');
        const field = status.querySelector('input');
        const link = field ? field.value : window.kbCopied;
        return link ? [status.textContent, link] : null;
      });
      assert.match(said, /Der Link zur Liste ist in der Zwischenablage\.|Der Link ließ sich nicht in die Zwischenablage legen/, 'the line about the link');
      assert.ok(link.startsWith(`${url}#kb1~`), `the link (${link.slice(0, 60)}…) is the page's address with the list`);
      assert.equal(await b.evaluate(() => location.hash), '', 'the page\'s own address unchanged');

      await b.goto('about:blank');
      await open(b, link);
      assert.deepEqual(await allRows(b), listed, 'the list opened from the link');
      assert.equal(await b.evaluate(() => location.hash), '', 'the address without the list once it is read');
      return { note: said.includes('ist in der Zwischenablage') ? 'the link went to the clipboard' : 'the clipboard refused, the link shown to copy' };
    },
  },
  {
    name: 'offline: once loaded, the page starts and computes with its server stopped',
    async run({ b, serve }) {
      const server = await serve();
      let up = true;
      try {
        await b.goto(server.url);
        if (!(await b.evaluate(() => 'serviceWorker' in navigator)))
          return { skip: 'the engine gives the page no service worker' };
        await ready(b);
        await waitFor(b, 'the service worker to be active', () =>
          navigator.serviceWorker.ready.then((r) => !!r.active), [], 30);
        await server.stop();
        up = false;
      } finally {
        if (up) await server.stop();
      }
      await b.reload();
      await ready(b);
      assert.ok(await b.evaluate(() => !!navigator.serviceWorker.controller), 'the page served by its service worker');
      await calculate(b, kExample);
      assert.equal((await allRows(b))[1], '-2,00 | -3,00 | -2,00', 'the first row computed offline');
    },
  },
];
