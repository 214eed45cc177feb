// The scenario of the window's keys, clicks and context menus
// (window/tests/scenario.txt), as the desktop's tests play it too.
import { readFileSync } from 'node:fs';
import { test, expect, open } from './helpers.mjs';

const kScenario = new URL('../../window/tests/scenario.txt', import.meta.url);

// The steps, each with its line: [line, verb, ...arguments].
function steps() {
  return readFileSync(kScenario, 'utf8').split('\n').map((text, i) => [i + 1, text])
    .filter(([, text]) => text && !text.startsWith('#'))
    .map(([line, text]) => {
      const [verb, ...rest] = text.split(' ');
      if (verb === 'menu') {
        const [control, ...entries] = rest.join(' ').split(' | ');
        return [line, verb, control, ...entries];
      }
      return [line, verb, ...rest];
    });
}

// Playwright's name of a chord's key.
function keyName(chord) {
  const parts = chord.split('+');
  const key = parts.pop();
  const named = { Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown', Space: ' ' }[key]
    ?? (key.length === 1 ? key.toLowerCase() : key);
  return [...parts.map((m) => (m === 'Ctrl' ? 'Control' : m)), named === ' ' ? 'Space' : named].join('+');
}

test('the scenario of the keys, clicks and menus', async ({ page, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  // Playwright cannot answer the browser's file picker: a stand-in counts
  // the pickers asked for and cancels each, as the user's Escape does.
  await page.addInitScript(() => {
    window.kbPickers = 0;
    window.showSaveFilePicker = async () => {
      ++window.kbPickers;
      throw new DOMException('The user aborted a request.', 'AbortError');
    };
  });
  await open(page);
  for (const [line, verb, ...a] of steps()) {
    const where = `scenario line ${line}`;
    switch (verb) {
      case 'key': await page.keyboard.press(keyName(a[0])); break;
      case 'down': await page.keyboard.down(keyName(a[0])); break;
      case 'up': await page.keyboard.up(keyName(a[0])); break;
      case 'click': {
        if (a.length > 1) {
          await page.locator(`#lb_wertetab [data-entry="${a[1]}"]`).click();
        } else {
          const box = await page.locator(`#${a[0]}`).boundingBox();
          // A field beside its text, anything else in its middle.
          const field = a[0].startsWith('e_');
          await page.locator(`#${a[0]}`).click({ position: { x: field ? box.width - 6 : box.width / 2, y: box.height / 2 } });
        }
        break;
      }
      case 'menu': {
        const control = page.locator(`#${a[0]}`);
        const box = await control.boundingBox();
        await control.click({ button: 'right', position: { x: 8, y: box.height - 8 } });  // beside the list's rows
        const entries = page.locator('.menu [role^="menuitem"]');
        await expect(entries.first(), where).toBeVisible();
        const shown = await entries.evaluateAll((items) => items.map((item) => {
          const text = [...item.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.textContent).join('');
          const check = item.getAttribute('role') === 'menuitemcheckbox'
            ? (item.getAttribute('aria-checked') === 'true' ? '[x] ' : '[ ] ') : '';
          return check + text;
        }));
        // The page's list menu ends with its own entry: only a page has an address to hand on.
        const expected = a[0] === 'lb_wertetab' ? [...a.slice(1), 'Link kopieren'] : a.slice(1);
        expect(shown, where).toEqual(expected);
        await page.keyboard.press('Escape');
        await expect(page.locator('.menu'), where).toHaveCount(0);
        break;
      }
      case 'focus':
        await expect.poll(() => page.evaluate(() => document.activeElement?.id), where).toBe(a[0]);
        break;
      case 'text':
        await expect.poll(() => page.locator(`#${a[0]}`).evaluate((f) =>
          (f.selectionStart === 0 && f.selectionEnd === f.value.length && f.value.length > 0 ? 'all' : 'caret')), where).toBe(a[1]);
        break;
      case 'rows':
        await expect.poll(() => page.evaluate(() => {
          const row = document.querySelector('#lb_wertetab [role="option"]');
          return row ? Number(row.getAttribute('aria-setsize')) : 0;
        }), where).toBe(Number(a[0]));
        break;
      case 'selected':
        await expect.poll(() => page.evaluate(() =>
          document.querySelector('#lb_wertetab [aria-selected="true"]')?.dataset.entry ?? 'none'), where).toBe(a[0]);
        break;
      case 'empty':
        await page.evaluate(() => navigator.clipboard.writeText(''));
        break;
      case 'clipboard':
        await expect.poll(() => page.evaluate(async () => (await navigator.clipboard.readText()).split('\n').length - 1), where)
          .toBe(Number(a[0]));
        break;
      case 'dialog': {
        // The picker has no title: that one opened, or none.
        const want = a[0] === 'none' ? 0 : 1;
        await expect.poll(() => page.evaluate(() => window.kbPickers), where).toBe(want);
        await page.evaluate(() => { window.kbPickers = 0; });
        break;
      }
      case 'reactivate':
        // A headless browser's pages all keep the focus, so the page gets
        // what a browser's window gives on its way out and back in: the
        // window's blur, the control's blur, and its focus from nowhere.
        await page.evaluate(() => {
          const control = document.activeElement;
          window.dispatchEvent(new FocusEvent('blur'));
          control.blur();
          window.dispatchEvent(new FocusEvent('focus'));
          control.focus();
        });
        break;
      case 'closed':
        await expect(page.locator('#ended'), where).toBeVisible();
        break;
      default:
        throw new Error(`${where}: no such step ${verb}`);
    }
  }
});
