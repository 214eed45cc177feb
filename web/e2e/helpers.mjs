// What the page's tests share: every test under the page's
// Content-Security-Policy, failing on any violation of it; opening the
// page and entering a table.
import { test as base, expect } from '@playwright/test';

export { expect };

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
