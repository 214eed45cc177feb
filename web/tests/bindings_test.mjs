// The page's module under Node: the window's layer through its bindings,
// every error handed over as a value, none thrown into JavaScript.
//
//   KB_CORE_MODULE=build-wasm/web/kurvenblick_core.mjs node --no-experimental-fetch --test bindings_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { dirname, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const modulePath = resolve(process.env.KB_CORE_MODULE ?? '');
// The module's Node loader looks for these as a script's; an ES module has neither.
globalThis.require = createRequire(pathToFileURL(modulePath));
globalThis.__dirname = dirname(modulePath);
const { default: createKurvenblickCore } = await import(pathToFileURL(modulePath).href);
const core = await createKurvenblickCore({ locateFile: (file) => resolve(dirname(modulePath), file) });

const kFixedLines = '\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.';

function entries(window) {
  const texts = [];
  for (let e = 0; e < window.entryCount(); ++e) texts.push(window.entryText(e));
  return texts;
}

test('a click appends its table and says what changed', () => {
  const window = new core.Window();
  const outcome = window.click('1', '2', '-3', '-2', '2', '0.5');
  assert.deepEqual(outcome, { list: true, plot: true, info: true, report: null });
  assert.equal(window.entryCount(), 9);
  assert.equal(window.entryText(0), ' x   | y    | m ');
  assert.equal(window.entryText(3), '-1.00 | -4.00 | 0.00');
  assert.equal(window.entryText(9), '');
  assert.equal(window.entryText(-1), '');
  assert.match(window.infoText('\n'), /^Scheitelpunkt S\(-1.00 \| -4.00\), Tiefpunkt\n/);
  window.delete();
});

test('an error of the click is a report to show, with the rows before it', () => {
  const window = new core.Window();
  const cases = [
    { fields: ['abc', '0', '0', '0', '1', '1'], message: '"abc" is an invalid float.', entries: 0 },
    { fields: ['1', '0', '0', '1e19', '5e19', '1e19'], message: 'Floating point overflow.', entries: 2 },
    { fields: ['Inf', '0', '0', '0', '1', '1'], message: 'Invalid floating point operation.', entries: 1 },
    {
      fields: ['1', '0', '0', '0', '1', '0'],
      message: 'The step width does not reach the end of the interval within 100000 rows.',
      entries: 0,
    },
  ];
  for (const c of cases) {
    window.clear();
    const outcome = window.click(...c.fields);
    assert.ok(outcome.report, c.message);
    assert.equal(outcome.report.title, 'kurvenblick');
    assert.equal(outcome.report.text, c.message + kFixedLines);
    assert.deepEqual(outcome.report.buttons, [{ id: 1, caption: '&OK' }, { id: 7, caption: 'Abort' }]);
    assert.equal(outcome.report.defaultIndex, 0);
    assert.equal(outcome.list, c.entries > 0);
    assert.equal(window.entryCount(), c.entries, c.message);
    assert.deepEqual(window.answer(1), { ended: false });
  }
  window.delete();
});

test('an error while the dialog waits ends the program, and so does Abort', () => {
  const waiting = new core.Window();
  assert.ok(waiting.click('x', '0', '0', '0', '1', '1').report);
  assert.equal(waiting.click('y', '0', '0', '0', '1', '1').report, null);
  assert.equal(waiting.ended(), true);
  waiting.delete();

  const aborted = new core.Window();
  assert.ok(aborted.click('x', '0', '0', '0', '1', '1').report);
  assert.deepEqual(aborted.answer(7), { ended: true });
  assert.equal(aborted.click('x', '0', '0', '0', '1', '1').report, null);  // no report after Abort
  aborted.delete();
});

// A save's steps taken as the page takes them, the file's bytes gathered.
function takeSave(flow, answer) {
  const kinds = [];
  const pieces = [];
  let step, opened = null, report = null;
  while ((step = flow.step()).kind !== 'finished') {
    if (kinds.at(-1) !== step.kind) kinds.push(step.kind);
    switch (step.kind) {
      case 'ask': answer(flow, step); break;
      case 'write': pieces.push(Buffer.from(step.piece.slice())); if (answer.failWrite) flow.failed('Disk full'); else flow.done(); break;
      case 'open': opened = { name: step.name, type: step.type, extension: step.extension }; flow.done(); break;
      case 'report': report = step.report; break;
      default: flow.done();
    }
  }
  flow.delete();
  return { kinds, opened, report, bytes: Buffer.concat(pieces).toString('utf8') };
}

test('the copy, and the list saved in steps a piece at a time', () => {
  const window = new core.Window();
  assert.deepEqual(window.copyText('\n'), { text: null, report: null });
  assert.deepEqual(takeSave(window.saveTable('\n'), () => assert.fail('asked with an empty list')).kinds, []);
  window.click('1', '0', '0', '0', '2', '1');
  assert.deepEqual(window.copyText('\r\n'), {
    text: 'f(x) = x\u00b2\r\nx\ty\tm\r\n0.00\t0.00\t0.00\r\n1.00\t1.00\t2.00\r\n', report: null,
  });
  window.clear();
  window.click('0', '1', '0', '0', '100000', '1');
  window.click('0', '1', '0', '0', '100000', '1');
  // A picked name without an extension gets the first type's, a download's
  // name comes with the type chosen for it.
  const cases = [
    { answer: (flow, step) => {
      assert.equal(step.suggestedName, 'Wertetabelle.csv');
      assert.deepEqual(step.types, [{ label: 'CSV-Datei', extension: 'csv' }, { label: 'Textdatei', extension: 'txt' }]);
      flow.chosen('Tabelle', 0);
    }, opened: { name: 'Tabelle.csv', type: 0, extension: 'csv' } },
    { answer: (flow) => flow.chosenType(1), opened: { name: 'Wertetabelle.txt', type: 1, extension: 'txt' } },
    { answer: (flow) => flow.chosen('Werte.TXT', 0), opened: { name: 'Werte.TXT', type: 1, extension: 'txt' } },
  ];
  for (const c of cases) {
    const saved = takeSave(window.saveTable('\n'), c.answer);
    assert.deepEqual(saved.opened, c.opened);
    assert.equal(saved.report, null);
    assert.equal(saved.kinds[0], 'ask');
    assert.equal(saved.kinds.at(-1), 'commit');
    const csv = c.opened.extension === 'csv';
    const lines = saved.bytes.split(csv ? '\r\n' : '\n');
    // Each table under its name line.
    assert.equal(lines.length, 2 * 100002 + 1);
    assert.equal(lines[0], csv ? 'f(x) = x,,' : 'f(x) = x');
    assert.equal(lines[1], csv ? 'x,y,m' : 'x\ty\tm');
    assert.equal(lines[100001], csv ? '99999.00,99999.00,1.00' : '99,999.00\t99,999.00\t1.00');
    assert.equal(lines[100002], csv ? 'g(x) = x,,' : 'g(x) = x');
    assert.equal(lines.at(-1), '');
  }
  // A failure the browser met: the layer's report names the file, the file is abandoned.
  const answer = (flow) => flow.chosen('Voll.csv', 0);
  answer.failWrite = true;
  const failed = takeSave(window.saveTable('\n'), answer);
  assert.deepEqual(failed.kinds, ['ask', 'open', 'write', 'abandon', 'report']);
  assert.equal(failed.report.text, 'Cannot save "Voll.csv": Disk full.' + kFixedLines);
  assert.deepEqual(failed.report.buttons, [{ id: 1, caption: '&OK' }, { id: 7, caption: 'Abort' }]);
  window.answer(1);
  // The plot: a PNG asked of the page, an SVG from the layer.
  const picture = window.savePicture();
  assert.deepEqual(picture.step().types.map((t) => t.extension), ['png', 'svg']);
  picture.chosen('Kurve', 0);
  assert.deepEqual(picture.step(), { kind: 'render', scale: 2 });
  picture.rendered(new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0]));
  assert.equal(picture.step().name, 'Kurve.png');
  picture.done();
  assert.deepEqual([...picture.step().piece], [0x89, 0x50, 0x4e, 0x47, 0]);
  picture.delete();
  assert.equal(core.systemLineEnd('Win32'), '\r\n');
  assert.equal(core.systemLineEnd('Linux x86_64'), '\n');
  window.delete();
});

test('the next dialog offers the type saved in last, and a list too long to copy is reported', () => {
  const window = new core.Window();
  window.click('1', '0', '0', '0', '2', '1');
  const ask = (flow) => {
    const step = flow.step();
    return { type: step.type, suggestedName: step.suggestedName };
  };
  let flow = window.saveTable('\n');
  assert.deepEqual(ask(flow), { type: 0, suggestedName: 'Wertetabelle.csv' });
  assert.equal(takeSave(flow, (f) => f.chosenType(1)).opened.name, 'Wertetabelle.txt');
  flow = window.saveTable('\n');
  assert.deepEqual(ask(flow), { type: 1, suggestedName: 'Wertetabelle.txt' });
  flow.delete();
  flow = window.savePicture();
  assert.deepEqual(ask(flow), { type: 0, suggestedName: 'Kurve.png' });  // the picture's own
  flow.delete();

  // Ten tables of 100000 rows and one of 48566 with the headers: one line over.
  window.clear();
  for (let k = 0; k < 10; ++k) window.click('1', '0', '0', '0', '100000', '1');
  window.click('1', '0', '0', '0', '48566', '1');
  assert.equal(window.entryCount(), 1048577);
  const copy = window.copyText('\n');
  assert.equal(copy.text, null);
  assert.equal(copy.report.text, 'Die Liste ist zu lang zum Kopieren (mehr als 1.048.576 Zeilen). ' +
    'Speichern Sie sie stattdessen mit \u201eTabelle speichern\u2026\u201c.' + kFixedLines);
  window.answer(1);
  window.delete();
});

// The drawing's primitives as the bindings encode them: each command's
// integers, then its numbers in turn; a text's integers end with its text.
function decode({ commands, numbers, texts }) {
  const K = core.plotConstants().commands;
  const ints = { [K.rect]: 2, [K.line]: 2, [K.polyline]: 3, [K.circle]: 2, [K.text]: 3, [K.clip]: 1 };
  const kinds = Object.fromEntries(Object.entries(K).map(([name, code]) => [code, name]));
  const list = [];
  let i = 0, n = 0;
  while (i < commands.length) {
    const code = commands[i++];
    assert.ok(code in ints, `command ${code} at ${i - 1}`);
    const args = Array.from(commands.subarray(i, i + ints[code]));
    i += ints[code];
    const kind = kinds[code];
    let count = { rect: 4, circle: 4, text: 3 }[kind] ?? 0;
    if (kind === 'line') count = 5 + (args[1] ? 2 : 0);
    if (kind === 'polyline') count = 1 + (args[1] ? 2 : 0) + 2 * args[2];
    if (kind === 'clip') count = args[0] ? 4 : 0;
    const p = { kind, args, numbers: Array.from(numbers.subarray(n, n + count)) };
    if (kind === 'text') p.text = texts[args[2]];
    n += count;
    list.push(p);
  }
  assert.equal(n, numbers.length, 'every number read');
  return list;
}

test("the plot's drawing crosses as typed arrays, its base only when the page's picture is not of it", () => {
  const window = new core.Window();
  window.click('1', '0', '-3', '-2', '2', '0.5');
  window.setCanvas(327, 205, 96, 19, 13, (text) => 6 * text.length);
  const first = window.plotDrawing(-1);
  assert.ok(first.base.commands instanceof Int32Array && first.base.numbers instanceof Float64Array);
  assert.ok(first.overlay.commands instanceof Int32Array && first.overlay.numbers instanceof Float64Array);
  const base = decode(first.base);
  assert.equal(base[0].kind, 'rect');
  assert.equal(base[0].args[0], 0xffffff);  // the background
  assert.ok(base.some((p) => p.kind === 'polyline' && p.args[0] === 0x1f5fbf));  // f in its blue
  // Each text's line at its box's top (a line as high as the box), on a halo of white a pixel wide.
  for (const t of base.filter((p) => p.kind === 'text')) {
    assert.equal(t.args[1], 0xffffff);
    assert.equal(t.numbers[2], 1);
  }
  // The pointer moves: the same base, not sent again; the overlay has the read-out.
  window.pointerMoved(160, 100);
  const moved = window.plotDrawing(first.version);
  assert.equal(moved.base, null);
  assert.equal(moved.version, first.version);
  assert.ok(decode(moved.overlay).some((p) => p.kind === 'text' && p.text.startsWith('x = ')));
  // A selected row's secant: dashed, four pixels on and two off for its pen of one.
  window.selectEntry(5);
  const secant = decode(window.plotDrawing(first.version).overlay).filter((p) => p.kind === 'line' && p.args[1] === 1);
  assert.ok(secant.length > 0);
  for (const l of secant) assert.deepEqual(l.numbers.slice(4), [1, 4, 2]);
  // The view changes: a new base.
  window.zoom(160, 100, 1);
  const zoomed = window.plotDrawing(first.version);
  assert.notEqual(zoomed.version, first.version);
  assert.ok(zoomed.base);
  // A picture's drawing: the whole list at once, the selection's secant in it, no read-out.
  const picture = decode(window.pictureDrawing());
  assert.ok(picture.some((p) => p.kind === 'line' && p.args[1] === 1));
  assert.ok(!picture.some((p) => p.kind === 'text' && p.text.startsWith('x = ')));
  window.delete();
});

test("a saved picture is laid out on a canvas of its own, twice the plot's size, its texts grown", () => {
  assert.deepEqual({ ...core.pictureSize(327, 205, 96, 19) },
    { width: 654, height: 410, dpi: 192, fontPixels: 23, smallFontPixels: 15 });
  const window = new core.Window();
  for (let k = 0; k < 12; ++k) window.click('1', '0', String(k - 11), '0', '10', '0.5');
  window.setCanvas(327, 205, 96, 21, 13.4, (text) => 6.7 * [...text].length);
  window.setPictureCanvas(654, 410, 192, 25.7, 16.8, (text) => 8.3 * [...text].length);
  // The copy's drawing is the plot's size, the saved one's the picture's; the SVG is laid out as the saved one.
  const background = (drawing) => decode(drawing)[0].numbers.slice(2, 4);
  assert.deepEqual(background(window.pictureDrawing()), [327, 205]);
  assert.deepEqual(background(window.savedPictureDrawing()), [654, 410]);
  const svg = window.plotSvg();
  assert.match(svg, /<svg[^>]* width="654" height="410"/);
  // Its legend names all twelve tables.
  const saved = decode(window.savedPictureDrawing()).filter((p) => p.kind === 'text').map((p) => p.text);
  assert.equal(new Set(saved.filter((t) => t.includes('(x) = '))).size, 12);
  assert.ok(!saved.some((t) => t.includes('weitere')));
  window.delete();
});

test("the pointer's rules are the layer's", () => {
  const constants = core.plotConstants();
  assert.equal(constants.dragDistance, 3);
  assert.equal(constants.zoomPerNotch, 1.25);
  assert.deepEqual(constants.haloDirections, [[-1, 0], [1, 0], [0, -1], [0, 1]]);
});

test('the list as a link: its fragment, and a link opened without reports', () => {
  const window = new core.Window();
  window.click('1', '0', '0', '0', '3', '1');
  window.click('1', '0', '0', '1e19', '5e19', '1e19');  // ends by an overflow after its first row
  const link = window.linkText();
  assert.deepEqual(link, { text: 'kb1~.%2C!1!0!0!0!3!1~.%2C!1!0!0!1e19!5e19!1e19', report: null });
  const opened = new core.Window();
  const outcome = opened.restoreLink(link.text);
  assert.deepEqual(outcome, { list: true, plot: true, info: true, report: null, restored: 2, leftOut: '' });
  assert.deepEqual(entries(opened), entries(window));
  const broken = new core.Window();
  const cut = broken.restoreLink(link.text + '~.%2C!1');
  assert.equal(cut.restored, 2);
  assert.equal(cut.report, null);
  assert.match(cut.leftOut, /^Der Link war nur bis zur 2\. Berechnung lesbar/);
  // The menu offers it only when told.
  const keys = opened.keys();
  assert.deepEqual(keys.listMenu().map((e) => e.command), ['copyTable', 'saveTable', 'print']);
  keys.setOffersLink(true);
  assert.deepEqual(keys.listMenu().map((e) => e.command), ['copyTable', 'saveTable', 'print', 'copyLink']);
  assert.equal(keys.listMenu()[3].text, 'Link kopieren');
  for (const w of [window, opened, broken]) w.delete();
});

test('"Vollbild": the menu\'s entry, checked while the page says so, the keys of the full-screen view, its fonts', () => {
  const window = new core.Window();
  const keys = window.keys();
  const key = (name, control = false) =>
    ({ key: name, character: name === 'Character' ? 'p' : '', shift: false, control, alt: false, meta: false, repeat: false });
  const entry = () => keys.plotMenu().find((e) => e.command === 'fullScreen');
  assert.deepEqual(keys.plotMenu().map((e) => e.command).slice(0, 3), ['resetView', 'showAllTables', 'fullScreen']);
  assert.equal(entry().text, 'Vollbild');
  assert.equal(entry().checked, false);
  assert.equal(keys.chosen('fullScreen').command, 'fullScreen');
  // Not shown: its keys do nothing, and Escape in the window neither.
  assert.equal(keys.fullScreenKeyDown(key('Escape')).command, null);
  assert.equal(keys.keyDown(key('Escape'), 'e_a').command, null);
  keys.setPlotFullScreen(true);
  assert.equal(keys.plotFullScreen(), true);
  assert.equal(entry().checked, true);
  for (const [input, handled, command] of [
    [key('Escape'), true, 'fullScreen'],
    [key('Character', true), true, 'print'],
    [key('Tab'), false, null],
    [key('Character'), false, null],
  ]) {
    const effects = keys.fullScreenKeyDown(input);
    assert.equal(effects.handled, handled, JSON.stringify(input));
    assert.equal(effects.command, command, JSON.stringify(input));
  }
  keys.setPlotFullScreen(false);
  assert.equal(entry().checked, false);
  // The canvas is the screen's; its font grows with the screen's height, never below the window's.
  for (const [width, height, dpi, fontPixels] of [[1920, 1080, 96, 45], [3840, 2160, 192, 91], [1920, 1080, 192, 45],
    [688, 452, 96, 19], [0, 0, 144, 29]]) {
    const size = core.fullScreenPlot(width, height, dpi);
    assert.deepEqual([size.width, size.height, size.dpi, size.fontPixels], [width, height, dpi, fontPixels],
      `${width}x${height} at ${dpi}`);
  }
  // On a screen of 1080 pixels the plot's texts (its small font) are more than twice the window's at the design's density.
  assert.ok(core.fullScreenPlot(1920, 1080, 96).smallFontPixels >= 2 * core.windowInfo(1).smallFontPixels);
  window.delete();
});
