// The page's tests in Debian's Chromium (no browser of Playwright's own),
// against the built page served on 127.0.0.1 alone.
import { defineConfig } from '@playwright/test';

const kPort = Number(process.env.KB_WEB_PORT ?? 8417);
// The built page, as scripts/build-web.sh leaves it (KB_PAGE_DIR from the repository's root).
const kPageDir = process.env.KB_PAGE_DIR ? `../${process.env.KB_PAGE_DIR}` : '../build-web/dist';

export default defineConfig({
  testDir: 'e2e',
  timeout: 30_000,
  expect: { timeout: 10_000 },
  workers: 2,
  retries: 0,
  reporter: [['list']],
  use: {
    baseURL: `http://127.0.0.1:${kPort}/`,
    browserName: 'chromium',
    headless: true,
    chromiumSandbox: false,
    launchOptions: { executablePath: process.env.KB_CHROMIUM ?? '/usr/bin/chromium' },
    locale: 'de-DE',
    viewport: { width: 688, height: 452 },
    actionTimeout: 10_000,
  },
  webServer: {
    command: `node serve.mjs ${kPageDir} ${kPort}`,
    url: `http://127.0.0.1:${kPort}/`,
    reuseExistingServer: false,
    timeout: 30_000,
  },
});
