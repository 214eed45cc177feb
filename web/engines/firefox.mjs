// Debian's Firefox ESR through puppeteer-core over WebDriver BiDi, headless,
// in a profile of its own that speaks German and saves downloads into the
// folder the runner gives, without asking. One browser for the run (its
// start takes seconds), each case in a user context of its own, which
// shares no storage, cache or service worker with another.
import puppeteer from 'puppeteer-core';
import { realpathSync } from 'node:fs';

export const name = 'Firefox ESR';

const kBinary = process.env.KB_FIREFOX ?? '/usr/bin/firefox-esr';

// Puppeteer's names of the runner's keys.
const kKeys = { Ctrl: 'Control', Control: 'Control', Alt: 'Alt', Shift: 'Shift', Escape: 'Escape', Enter: 'Enter', Tab: 'Tab' };

let browser = null;

async function launch({ downloads, language }) {
  return puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    // The real binary: Debian's /usr/bin/firefox-esr is a link to it.
    executablePath: realpathSync(kBinary),
    headless: true,
    timeout: 30_000,
    protocolTimeout: 30_000,
    extraPrefsFirefox: {
      'intl.accept_languages': language,
      'intl.locale.requested': language,
      'browser.download.dir': downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.start_downloads_in_tmp_dir': false,
      'browser.download.alwaysOpenPanel': false,
    },
  });
}

export async function start(options) {
  browser ??= await launch(options);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 688, height: 452 });
  return {
    async goto(url) { await page.goto(url, { waitUntil: 'load', timeout: 30_000 }); },
    async reload() { await page.reload({ waitUntil: 'load', timeout: 30_000 }); },
    // fn runs in the page with args; its (awaited) result comes back as JSON.
    async evaluate(fn, ...args) { return page.evaluate(fn, ...args); },
    async click(x, y, button = 'left') { await page.mouse.click(x, y, { button }); },
    async type(text) { await page.keyboard.type(text); },
    async press(chord) {
      const keys = chord.split('+').map((k) => kKeys[k] ?? k);
      for (const k of keys) await page.keyboard.down(k);
      for (const k of keys.reverse()) await page.keyboard.up(k);
    },
    async close() { await context.close(); },
  };
}

// The run's end: the browser closed.
export async function stop() {
  await browser?.close();
  browser = null;
}
