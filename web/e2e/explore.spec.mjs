// Exploring the plot by mouse and by touch: the read-out, a click or tap
// that selects, the wheel or a pinch that zooms, a drag that pans, a double
// click or double tap that shows the whole table again, the context menu.
import { test, expect, open, calculate, plotPixels } from './helpers.mjs';

const kExample = ['1', '2', '-3', '-4', '3', '0,5'];

test('by mouse', async ({ page }) => {
  await open(page);
  await calculate(page, kExample);
  const plot = page.locator('#pb_kurve');
  const box = await plot.boundingBox();
  const px = box.x + box.width * 0.6, py = box.y + box.height * 0.5;
  // Over the plot: the nearest row read out.
  await page.mouse.move(px, py);
  await expect(plot).toHaveAttribute('aria-label', /; x = .*  y = .*  m = /);
  // A click selects that row in the list.
  await page.mouse.click(px, py);
  await expect(page.locator('#lb_wertetab [aria-selected="true"]')).toHaveCount(1);
  await page.mouse.move(box.x - 20, box.y - 20);
  const selected = await plotPixels(page);
  // The wheel zooms around the pointer (the row under it stays, and a
  // click there selects it again); a double click shows the whole table.
  await page.mouse.move(px, py);
  await page.mouse.wheel(0, -300);
  await expect.poll(async () => (await plotPixels(page)).equals(selected)).toBe(false);
  await page.mouse.dblclick(px, py);
  await page.mouse.move(box.x - 20, box.y - 20);
  await expect.poll(async () => (await plotPixels(page)).equals(selected)).toBe(true);
  // A drag pans.
  await page.mouse.move(box.x + 100, box.y + 100);
  await page.mouse.down();
  await page.mouse.move(box.x + 140, box.y + 110, { steps: 4 });
  await page.mouse.up();
  await page.mouse.move(box.x - 20, box.y - 20);
  await expect.poll(async () => (await plotPixels(page)).equals(selected)).toBe(false);
  // The context menu: "Ansicht zurücksetzen" undoes the pan.
  await plot.click({ button: 'right', position: { x: 50, y: 50 } });
  await expect(page.locator('.menu [role^="menuitem"]')).toHaveText(
    ['Ansicht zur\u00fccksetzen', 'Alle Tabellen zeigen', 'Vollbild', 'Bild speichern\u2026', 'Bild kopieren', 'Drucken\u2026Strg+P']);
  // The two check box entries: all tables shown, the plot in the window.
  await expect(page.locator('.menu [role="menuitemcheckbox"]')).toHaveText(['Alle Tabellen zeigen', 'Vollbild']);
  await expect(page.locator('.menu [role="menuitemcheckbox"]').first()).toHaveAttribute('aria-checked', 'true');
  await expect(page.locator('.menu [role="menuitemcheckbox"]').last()).toHaveAttribute('aria-checked', 'false');
  await page.locator('.menu [role="menuitem"]', { hasText: 'Ansicht' }).click();
  await page.mouse.move(box.x - 20, box.y - 20);
  await expect.poll(async () => (await plotPixels(page)).equals(selected)).toBe(true);
});

test('the pointer over a still plot: its read-out painted over the kept picture, and gone with it', async ({ page }) => {
  await open(page);
  await calculate(page, kExample);
  const plot = page.locator('#pb_kurve');
  const box = await plot.boundingBox();
  await page.mouse.move(box.x - 20, box.y - 20);
  const without = await plotPixels(page);
  // The first move paints the base directly, the next ones over its picture.
  for (const share of [0.3, 0.5, 0.7]) {
    const painted = Number(await plot.getAttribute('data-painted'));
    await page.mouse.move(box.x + box.width * share, box.y + box.height * 0.5);
    await expect.poll(async () => Number(await plot.getAttribute('data-painted'))).toBeGreaterThan(painted);
    await expect(plot).toHaveAttribute('aria-label', /; x = .*  y = .*  m = /);
    expect((await plotPixels(page)).equals(without)).toBe(false);
  }
  await page.mouse.move(box.x - 20, box.y - 20);
  await expect.poll(async () => (await plotPixels(page)).equals(without)).toBe(true);
});

test.describe('by touch', () => {
  test.use({ hasTouch: true, isMobile: false });

  test('a tap selects, a pinch zooms, a double tap shows it all again', async ({ page }) => {
    await open(page);
    await calculate(page, kExample);
    const plot = page.locator('#pb_kurve');
    const box = await plot.boundingBox();
    // Taps, the pinch and the double tap all at one point: the row there stays the selected one.
    const cx = box.x + box.width * 0.3, cy = box.y + box.height / 2;
    await page.touchscreen.tap(cx, cy);
    await expect(page.locator('#lb_wertetab [aria-selected="true"]')).toHaveCount(1);
    const before = await plotPixels(page);
    // Two fingers moving apart, as pointer events of touch.
    await plot.evaluate((canvas, [cx, cy]) => {
      const send = (type, id, x) => canvas.dispatchEvent(new PointerEvent(type, {
        pointerId: id, pointerType: 'touch', clientX: x, clientY: cy, bubbles: true, isPrimary: id === 1, button: 0, buttons: 1 }));
      canvas.setPointerCapture = () => {};
      send('pointerdown', 1, cx - 20);
      send('pointerdown', 2, cx + 20);
      for (let d = 20; d <= 60; d += 10) {
        send('pointermove', 1, cx - d);
        send('pointermove', 2, cx + d);
      }
      send('pointerup', 1, cx - 60);
      send('pointerup', 2, cx + 60);
    }, [cx, cy]);
    await expect.poll(async () => (await plotPixels(page)).equals(before)).toBe(false);
    await page.touchscreen.tap(cx, cy);
    await page.touchscreen.tap(cx, cy);
    await expect.poll(async () => (await plotPixels(page)).equals(before)).toBe(true);
  });

  test('a long press opens the context menu', async ({ page }) => {
    await open(page);
    await calculate(page, kExample);
    const plot = page.locator('#pb_kurve');
    const box = await plot.boundingBox();
    await plot.evaluate((canvas, [x, y]) => {
      canvas.setPointerCapture = () => {};
      canvas.dispatchEvent(new PointerEvent('pointerdown', {
        pointerId: 3, pointerType: 'touch', clientX: x, clientY: y, bubbles: true, isPrimary: true, button: 0, buttons: 1 }));
    }, [box.x + 60, box.y + 60]);
    // Held still: the menu comes, and no row is selected.
    await expect(page.locator('.menu [role^="menuitem"]').first()).toHaveText('Ansicht zur\u00fccksetzen');
    await expect(page.locator('#lb_wertetab [aria-selected="true"]')).toHaveCount(0);
  });
});
