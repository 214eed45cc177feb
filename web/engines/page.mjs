// The page as the cases drive it, over any engine's adapter (firefox.mjs,
// webkit.mjs): an adapter gives goto, reload, evaluate, click at a point of
// the viewport, type, press and close; this module builds the user's steps
// on them. Every wait is bounded and says what it waited for.
import assert from 'node:assert/strict';

// Polls check (a function run in the page, with args) until it returns
// something truthy, at most seconds; returns that.
export async function waitFor(b, what, check, args = [], seconds = 10) {
  const deadline = Date.now() + seconds * 1000;
  let last;
  for (;;) {
    try {
      const value = await b.evaluate(check, ...args);
      if (value) return value;
      last = value;
    } catch (e) {
      last = e.message;
    }
    if (Date.now() > deadline) throw new Error(`timed out after ${seconds}s waiting for ${what} (last: ${JSON.stringify(last)})`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

export async function ready(b, seconds = 30) {
  await waitFor(b, 'the page to be ready (html[data-ready])', () => document.documentElement.dataset.ready === 'true', [], seconds);
}

export async function open(b, url) {
  await b.goto(url);
  await ready(b);
}

// Whether the element is shown: in the layout and not hidden.
export function shown(b, selector) {
  return b.evaluate((selector) => {
    const e = document.querySelector(selector);
    return !!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  }, selector);
}

export async function waitShown(b, selector, want = true, seconds = 10) {
  await waitFor(b, `${selector} to be ${want ? 'shown' : 'hidden'}`, (selector, want) => {
    const e = document.querySelector(selector);
    return (!!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden') === want;
  }, [selector, want], seconds);
}

// A click on the first element matching selector (and, given text, whose
// text contains it): at x, y from its top left, else in its middle.
export async function click(b, selector, { text, x, y, button = 'left' } = {}) {
  const at = await waitFor(b, `${selector}${text ? ` with "${text}"` : ''} to be there to click`, (selector, text, x, y) => {
    const e = [...document.querySelectorAll(selector)].find((e) => !text || e.textContent.includes(text));
    if (!e) return null;
    e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    const r = e.getBoundingClientRect();
    if (r.width === 0 || r.height === 0) return null;
    return [r.left + (x ?? r.width / 2), r.top + (y ?? r.height / 2)];
  }, [selector, text ?? null, x ?? null, y ?? null]);
  await b.click(at[0], at[1], button);
}

export const kFields = ['e_a', 'e_b', 'e_c', 'e_x1', 'e_x2', 'e_sw'];

// The fields typed in as the user does: each focused, its text selected and typed over.
export async function fill(b, values) {
  for (let i = 0; i < kFields.length; ++i) {
    await b.evaluate((id) => { const f = document.getElementById(id); f.focus(); f.select(); }, kFields[i]);
    await b.type(values[i]);
    const typed = await b.evaluate((id) => document.getElementById(id).value, kFields[i]);
    assert.equal(typed, values[i], `the text typed into ${kFields[i]}`);
  }
}

const painted = () => Number(document.getElementById('pb_kurve').getAttribute('data-painted') ?? 0);

// "Berechnungen" clicked for the values, and the plot painted again after it.
export async function calculate(b, values) {
  await fill(b, values);
  const before = await b.evaluate(painted);
  await click(b, '#bberechnungen');
  await waitFor(b, 'the plot to be painted again after "Berechnungen"',
    (before) => Number(document.getElementById('pb_kurve').getAttribute('data-painted') ?? 0) > before, [before]);
}

// The list's entries, counted by the rows' own number of them.
export function entries(b) {
  return b.evaluate(() => Number(document.querySelector('#lb_wertetab [role="option"]')?.getAttribute('aria-setsize') ?? 0));
}

// Every entry's text, the list scrolled through (only the rows in sight are in the page).
export async function allRows(b) {
  const count = await entries(b);
  const texts = new Map();
  for (let guard = 0; texts.size < count && guard < count + 2; ++guard) {
    const seen = await b.evaluate(async () => {
      const list = document.getElementById('lb_wertetab');
      const rows = [...list.querySelectorAll('[role="option"]')].map((r) => [Number(r.dataset.entry), r.textContent]);
      list.scrollTop += list.clientHeight / 2;
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      return rows;
    });
    for (const [entry, text] of seen) texts.set(entry, text);
  }
  await b.evaluate(() => { document.getElementById('lb_wertetab').scrollTop = 0; });
  assert.equal(texts.size, count, 'every entry seen while scrolling the list');
  return [...texts.keys()].sort((x, y) => x - y).map((k) => texts.get(k));
}

// A click whose error the report shows: its first line, its buttons, the rows kept.
export async function calculateToReport(b, values, message) {
  await fill(b, values);
  await click(b, '#bberechnungen');
  await waitShown(b, 'dialog#report');
  const [first, buttons, open] = await b.evaluate(() => {
    const d = document.querySelector('dialog#report');
    return [d.querySelector('#report-text').textContent.split('\n')[0],
      [...d.querySelectorAll('.report-buttons button')].map((x) => x.textContent), d.open];
  });
  assert.equal(first, message, 'the report\'s message');
  assert.deepEqual(buttons, ['OK', 'Abort'], 'the report\'s buttons');
  assert.equal(open, true, 'the report open as a dialog');
}

export async function focused(b) {
  return b.evaluate(() => document.activeElement?.id ?? '');
}
