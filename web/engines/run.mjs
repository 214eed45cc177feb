// Runs the cases (engines/cases.mjs) in one engine against the built page,
// served on 127.0.0.1 by web/serve.mjs; a fresh browser (or browser context) for each case.
//
//   node engines/run.mjs firefox|webkit [CASE-NAME-PART]
//
// The page from KB_PAGE_DIR (from the repository's root) or build-web/dist.
// An adapter gives start (a browser for a case: goto, reload, evaluate,
// click, type, press, close) and may give stop (the run's end). Prints a line for each case (passed, failed, skipped and why) and the
// engine's time; exits 1 if any case failed.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdir, mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { cases } from './cases.mjs';

const kAdapters = { firefox: './firefox.mjs', webkit: './webkit.mjs' };
const kCaseSeconds = 120;
const web = fileURLToPath(new URL('..', import.meta.url));
const pageDir = resolve(web, '..', process.env.KB_PAGE_DIR ?? 'build-web/dist');

const [engine, only] = process.argv.slice(2);
if (!kAdapters[engine]) {
  console.error(`usage: node engines/run.mjs ${Object.keys(kAdapters).join('|')} [CASE-NAME-PART]`);
  process.exit(2);
}
const adapter = await import(kAdapters[engine]);

function bounded(promise, seconds, what) {
  let timer;
  return Promise.race([promise, new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${seconds}s waiting for ${what}`)), seconds * 1000);
  })]).finally(() => clearTimeout(timer));
}

// A server of the page on a free port of 127.0.0.1 (serve.mjs prints its address).
async function serve() {
  const server = spawn(process.execPath, [join(web, 'serve.mjs'), pageDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const [line] = await bounded(once(server.stdout, 'data'), 10, 'the page\'s server to start');
  const url = String(line).trim();
  return {
    url,
    async stop() {
      if (server.exitCode !== null || server.signalCode !== null) return;
      const gone = once(server, 'exit');
      server.kill();
      await bounded(gone, 10, 'the page\'s server to stop');
      // Nothing answers there any more.
      await bounded((async () => {
        while (await fetch(url).then(() => true, () => false)) await new Promise((r) => setTimeout(r, 50));
      })(), 10, 'the page\'s address to stop answering');
    },
  };
}

// A downloaded file, once complete: there, not empty, and no partial file beside it.
function fileWaiter(folder) {
  return async (name, seconds = 20) => {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const names = await readdir(folder).catch(() => []);
      const partial = names.some((n) => n.endsWith('.part') || n.endsWith('.download') || n.startsWith(`${name}.`));
      if (names.includes(name) && !partial) {
        const bytes = await readFile(join(folder, name));
        if (bytes.length > 0) return bytes;
      }
      if (Date.now() > deadline) throw new Error(`timed out after ${seconds}s waiting for the download ${name} (the folder holds: ${names.join(', ') || 'nothing'})`);
      await new Promise((r) => setTimeout(r, 100));
    }
  };
}

const started = Date.now();
const main = await serve();
const work = await mkdtemp(join(tmpdir(), `kb-${engine}-`));
const downloads = join(work, 'downloads');
let failed = 0, passed = 0, skipped = 0;
try {
  for (const c of cases.filter((c) => !only || c.name.includes(only))) {
    const t0 = Date.now();
    // The download folder the same for the run (a browser may keep it from
    // its start), emptied for each case.
    await rm(downloads, { recursive: true, force: true });
    await mkdir(downloads);
    const home = await mkdtemp(join(work, 'home-'));
    let b;
    try {
      const outcome = await bounded((async () => {
        b = await adapter.start({ downloads, home, language: 'de-DE' });
        return c.run({ b, url: main.url, downloads, serve, waitForFile: fileWaiter(downloads) });
      })(), kCaseSeconds, `the case "${c.name}" to end`);
      const seconds = ((Date.now() - t0) / 1000).toFixed(1);
      if (outcome?.skip) {
        ++skipped;
        console.log(`  skipped  ${c.name} (${outcome.skip})`);
      } else {
        ++passed;
        console.log(`  passed   ${c.name} (${seconds} s${outcome?.note ? `; ${outcome.note}` : ''})`);
      }
    } catch (e) {
      ++failed;
      console.log(`  FAILED   ${c.name}\n           ${String(e.stack ?? e).split('\n').join('\n           ')}`);
    } finally {
      if (b) await bounded(b.close(), 30, `${adapter.name} to close`).catch((e) => console.log(`  (closing: ${e.message})`));
      await rm(home, { recursive: true, force: true });
    }
  }
} finally {
  if (adapter.stop) await bounded(adapter.stop(), 30, `${adapter.name} to stop`).catch((e) => console.log(`  (stopping: ${e.message})`));
  await main.stop();
  await rm(work, { recursive: true, force: true });
}
const minutes = ((Date.now() - started) / 60000).toFixed(2);
console.log(`${adapter.name}: ${passed} passed, ${failed} failed, ${skipped} skipped in ${minutes} min`);
process.exit(failed ? 1 : 0);
