// What the page's tests share: every test under the page's
// Content-Security-Policy, failing on any violation of it; opening the
// page and entering a table.
import { inflateSync } from 'node:zlib';
import { test as base, expect } from '@playwright/test';

export { expect };

// The built page (scripts/build-web.sh's KB_PAGE_DIR), from web/.
export const kPageDir = process.env.KB_PAGE_DIR ? `../${process.env.KB_PAGE_DIR}` : '../build-web/dist';

export const test = base.extend({
  policyWatch: [async ({ page }, use) => {
    const violations = [];
    await page.exposeBinding('kbPolicyViolated', (_, text) => violations.push(text));
    await page.addInitScript(() => {
      document.addEventListener('securitypolicyviolation', (e) =>
        window.kbPolicyViolated(`${e.violatedDirective} ${e.blockedURI} ${e.sourceFile}:${e.lineNumber}`));
    });
    await use();
    expect(violations, 'violations of the Content-Security-Policy').toEqual([]);
  }, { auto: true }],
});

// The system the page believes it runs on (navigator.platform), from the
// page's first script on: what a test of line ends asserts must not depend on
// the machine the tests run on.
export async function claimPlatform(page, platform) {
  await page.addInitScript((platform) => {
    Object.defineProperty(Navigator.prototype, 'platform', { get: () => platform, configurable: true });
  }, platform);
}

// The systems whose texts end their lines otherwise.
export const kPlatforms = [
  { platform: 'Linux x86_64', lineEnd: '\n' },
  { platform: 'Win32', lineEnd: '\r\n' },
];

export async function open(page) {
  await page.goto('/');
  await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
}

export async function fill(page, [a, b, c, x1, x2, sw]) {
  for (const [name, value] of [['e_a', a], ['e_b', b], ['e_c', c], ['e_x1', x1], ['e_x2', x2], ['e_sw', sw]])
    await page.locator(`#${name}`).fill(value);
}

export async function calculate(page, fields) {
  await fill(page, fields);
  const painted = Number(await page.locator('#pb_kurve').getAttribute('data-painted') ?? 0);
  await page.locator('#bberechnungen').click();
  // Repainted after the click's rows are in.
  await expect.poll(async () => Number(await page.locator('#pb_kurve').getAttribute('data-painted') ?? 0)).toBeGreaterThan(painted);
}

export async function rows(page) {
  return page.locator('#lb_wertetab [role="option"]').allTextContents();
}

// The plot's pixels, as the user sees them.
export async function plotPixels(page) {
  return page.locator('#pb_kurve').screenshot();
}

// An 8-bit RGB or RGBA PNG decoded with Node's zlib: its size, its pixels' colours and their opacity.
export function decodePng(bytes) {
  expect(bytes.subarray(1, 4).toString()).toBe('PNG');
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), type = bytes.subarray(at + 4, at + 8).toString();
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
      expect(body[8]).toBe(8);
      channels = { 2: 3, 6: 4 }[body[9]];
    }
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data)), stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[y * stride + x - channels] : 0, b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      out[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  const offset = (x, y) => (y * width + x) * channels;
  return {
    width, height,
    pixel: (x, y) => [...out.subarray(offset(x, y), offset(x, y) + 3)],
    alpha: (x, y) => (channels === 4 ? out[offset(x, y) + 3] : 255),
  };
}
