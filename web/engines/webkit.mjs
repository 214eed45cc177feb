// Debian's WebKitGTK through its WebDriver (WebKitWebDriver, classic W3C
// WebDriver) driving the engine's MiniBrowser on the X display the runner's
// script gives (DISPLAY). The driver and so the browser run with the German
// language in LANG and LANGUAGE, and with a home of the session's own whose
// download folder is the runner's.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';

export const name = 'WebKitGTK';

const kDriver = process.env.KB_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver';
const kBrowser = process.env.KB_WEBKIT_BROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// WebDriver's code points of the runner's keys.
const kKeys = {
  Ctrl: '\uE009', Control: '\uE009', Alt: '\uE00A', Shift: '\uE008',
  Escape: '\uE00C', Enter: '\uE007', Tab: '\uE004',
};

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer().once('error', reject).listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function bounded(promise, seconds, what) {
  let timer;
  try {
    return await Promise.race([promise, new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`timed out after ${seconds}s waiting for ${what}`)), seconds * 1000);
    })]);
  } finally {
    clearTimeout(timer);
  }
}

export async function start({ downloads, language, home }) {
  if (!process.env.DISPLAY) throw new Error('WebKitGTK needs an X display (DISPLAY): scripts/test-engines.sh starts Xvfb');
  // The browser saves into the user's download folder, which the home's own
  // user-dirs.dirs names.
  mkdirSync(join(home, '.config'), { recursive: true });
  writeFileSync(join(home, '.config', 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  const locale = `${language.replace('-', '_')}.UTF-8`;
  const port = await freePort();
  const driver = spawn(kDriver, [`--port=${port}`, '--host=127.0.0.1'], {
    stdio: ['ignore', 'inherit', 'inherit'],
    env: {
      ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, '.config'), XDG_DATA_HOME: join(home, '.local/share'),
      XDG_CACHE_HOME: join(home, '.cache'), LANG: locale, LC_ALL: locale, LANGUAGE: language.replace('-', '_'),
      // The session's home goes when it ends: no shader cache to write there on the way out.
      MESA_SHADER_CACHE_DISABLE: 'true',
    },
  });
  const exited = once(driver, 'exit').then(([code, signal]) => { throw new Error(`WebKitWebDriver exited (${code ?? signal})`); });
  exited.catch(() => {});
  const base = `http://127.0.0.1:${port}`;

  async function call(method, path, body, seconds = 30) {
    const response = await bounded(Promise.race([exited, fetch(base + path, {
      method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
    })]), seconds, `WebKitWebDriver to answer ${method} ${path}`);
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${answer.value?.error}: ${answer.value?.message}`);
    return answer.value;
  }

  // The driver listens a moment after it starts.
  const deadline = Date.now() + 20_000;
  for (;;) {
    try {
      await call('GET', '/status', undefined, 5);
      break;
    } catch (e) {
      if (Date.now() > deadline) { driver.kill(); throw new Error(`timed out after 20s waiting for WebKitWebDriver to listen: ${e.message}`); }
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  let session;
  try {
    session = (await call('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: kBrowser, args: ['--automation'] } } },
    }, 60)).sessionId;
  } catch (e) {
    driver.kill();
    throw e;
  }
  const s = (path) => `/session/${session}${path}`;
  await call('POST', s('/window/rect'), { width: 900, height: 760 }).catch(() => {});

  async function actions(list) {
    await call('POST', s('/actions'), { actions: list });
    await call('DELETE', s('/actions'));
  }

  return {
    async goto(url) { await call('POST', s('/url'), { url }); },
    async reload() { await call('POST', s('/refresh'), {}); },
    // fn runs in the page with args; its (awaited) result comes back as JSON,
    // a thrown error as the runner's.
    async evaluate(fn, ...args) {
      const script = `const done = arguments[arguments.length - 1];
        Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
          .then((value) => done({ value: value === undefined ? null : value }), (e) => done({ error: String(e && e.stack || e) }));`;
      const result = await call('POST', s('/execute/async'), { script, args });
      if (result?.error) throw new Error(`in the page: ${result.error}`);
      return result?.value;
    },
    async click(x, y, button = 'left') {
      const b = { left: 0, right: 2 }[button];
      await actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
        { type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y), duration: 0 },
        { type: 'pointerDown', button: b }, { type: 'pointerUp', button: b },
      ] }]);
    },
    async type(text) {
      await actions([{ type: 'key', id: 'keyboard', actions: [...text].flatMap((c) => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }]) }]);
    },
    async press(chord) {
      const keys = chord.split('+').map((k) => kKeys[k] ?? k);
      await actions([{ type: 'key', id: 'keyboard', actions: [
        ...keys.map((value) => ({ type: 'keyDown', value })), ...keys.reverse().map((value) => ({ type: 'keyUp', value })),
      ] }]);
    },
    async close() {
      await call('DELETE', s(''), undefined, 20).catch(() => {});
      if (driver.exitCode === null && driver.signalCode === null) {
        const gone = once(driver, 'exit');
        driver.kill();
        await bounded(gone, 10, 'WebKitWebDriver to exit');
      }
    },
  };
}
