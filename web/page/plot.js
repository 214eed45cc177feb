// The plot: a canvas at the screen's own pixels, painted by walking the
// layer's drawing list; pointer events of mouse, pen and touch go to the
// layer (hover read-out, click or tap to select, wheel to zoom, drag to
// pan, double click to reset, right click for the context menu).
const kDragDistance = 3;
const kWheelNotch = 100;      // a browser's pixels per wheel notch
const kZoomPerNotch = 1.25;   // as the layer zooms
const kLongPress = 500;       // milliseconds of a touch held still: the context menu
const kDoubleTap = 350;       // milliseconds between the taps of a double tap

export class Plot {
  constructor(canvas, app) {
    this.canvas = canvas;
    this.app = app;
    this.context = canvas.getContext('2d');
    this.scale = app.info.dpi / 96;
    this.pressed = null;
    this.wheel = 0;
    this.touches = new Map();  // the touch points down, by pointer id
    this.pinch = null;         // two touches' distance when they went down, and the notches zoomed since
    this.lastTap = null;
    this.scheduled = false;
    canvas.setAttribute('role', 'img');
    canvas.addEventListener('pointermove', (e) => this.moved(e));
    canvas.addEventListener('pointerdown', (e) => this.down(e));
    canvas.addEventListener('pointerup', (e) => this.up(e));
    canvas.addEventListener('pointercancel', (e) => {
      this.touches.delete(e.pointerId);
      this.pinch = this.touches.size === 2 ? this.pinch : null;
      this.pressed = null;
      this.cancelLongPress();
    });
    canvas.addEventListener('pointerleave', (e) => {
      if (e.pointerType === 'mouse' && !this.pressed) this.app.show(this.app.model.pointerLeft());
    });
    canvas.addEventListener('wheel', (e) => this.wheeled(e), { passive: false });
    canvas.addEventListener('dblclick', () => this.app.show(this.app.model.resetView()));
    canvas.addEventListener('contextmenu', (e) => {
      e.preventDefault();
      this.menu(e.clientX, e.clientY);
    });
  }

  // The canvas at its place's size in device pixels, and the layer told so.
  resize() {
    const width = parseFloat(this.canvas.style.width), height = parseFloat(this.canvas.style.height);
    this.canvas.width = Math.round(width * this.scale);
    this.canvas.height = Math.round(height * this.scale);
    const family = this.app.info.fontFamily;
    const controlPixels = parseFloat(this.canvas.style.fontSize) * this.scale;
    this.smallFont = `${this.app.info.smallFontPixels}px ${family}, 'Liberation Sans', sans-serif`;
    const c = this.context;
    c.font = `${controlPixels}px ${family}, 'Liberation Sans', sans-serif`;
    const control = c.measureText('Hg');
    const em = control.fontBoundingBoxAscent + control.fontBoundingBoxDescent;
    c.font = this.smallFont;
    const small = c.measureText('Hg');
    this.ascent = small.fontBoundingBoxAscent;
    this.smallHeight = small.fontBoundingBoxAscent + small.fontBoundingBoxDescent;
    const measure = (text) => {
      c.font = this.smallFont;
      return c.measureText(text).width;
    };
    this.app.model.setCanvas(this.canvas.width, this.canvas.height, this.app.info.dpi, em, this.smallHeight, measure);
    this.changed();
  }

  // Repainted once the event that changed it is handled, however many
  // changes it made: before the browser shows the next frame, not after.
  changed() {
    if (this.scheduled) return;
    this.scheduled = true;
    queueMicrotask(() => {
      this.scheduled = false;
      this.paint();
    });
  }

  paint() {
    const c = this.context;
    c.save();
    c.setTransform(1, 0, 0, 1, 0, 0);
    for (const p of this.app.model.plotDrawing()) this.draw(c, p);
    c.restore();
    this.canvas.setAttribute('aria-label', this.app.model.plotDescription());
    this.canvas.dataset.painted = String(Number(this.canvas.dataset.painted ?? 0) + 1);
  }

  draw(c, p, scale = 1) {
    switch (p.kind) {
      case 'rect':
        if (p.fill) {
          c.fillStyle = p.fill;
          c.fillRect(p.left, p.top, p.width, p.height);
        }
        if (p.stroke) {
          c.strokeStyle = p.stroke;
          c.lineWidth = 1;
          c.setLineDash([]);
          c.strokeRect(p.left, p.top, p.width, p.height);
        }
        break;
      case 'line':
        c.strokeStyle = p.colour;
        c.lineWidth = p.width;
        c.setLineDash(p.dashed ? [4 * p.width, 2 * p.width] : []);
        c.lineCap = 'butt';
        c.beginPath();
        c.moveTo(p.x1, p.y1);
        c.lineTo(p.x2, p.y2);
        c.stroke();
        break;
      case 'polyline': {
        const points = p.points;
        if (points.length < 4) break;
        c.strokeStyle = p.colour;
        c.lineWidth = p.width;
        c.lineJoin = 'bevel';
        c.lineCap = 'butt';
        c.setLineDash(p.dash ?? []);
        c.beginPath();
        c.moveTo(points[0], points[1]);
        for (let i = 2; i < points.length; i += 2) c.lineTo(points[i], points[i + 1]);
        c.stroke();
        break;
      }
      case 'circle':
        c.beginPath();
        c.arc(p.x, p.y, p.radius, 0, 2 * Math.PI);
        if (p.fill) {
          c.fillStyle = p.fill;
          c.fill();
        }
        if (p.stroke) {
          c.strokeStyle = p.stroke;
          c.lineWidth = p.strokeWidth;
          c.setLineDash([]);
          c.stroke();
        }
        break;
      case 'text': {
        // On a thin halo of the background, centred in its box as the desktop's are.
        c.font = this.smallFont;
        c.textBaseline = 'alphabetic';
        const y = p.y + (p.height - this.smallHeight) / 2 + this.ascent;
        c.fillStyle = '#ffffff';
        for (const [dx, dy] of [[-p.halo, 0], [p.halo, 0], [0, -p.halo], [0, p.halo]]) c.fillText(p.text, p.x + dx, y + dy);
        c.fillStyle = p.colour;
        c.fillText(p.text, p.x, y);
        break;
      }
      case 'clip':
        c.restore();
        c.save();
        if (scale !== 1) c.scale(scale, scale);
        if (p.left !== undefined) {
          c.beginPath();
          c.rect(p.left, p.top, p.width, p.height);
          c.clip();
        }
        break;
    }
  }

  at(e) {
    const box = this.canvas.getBoundingClientRect();
    return [(e.clientX - box.left) * this.scale, (e.clientY - box.top) * this.scale];
  }

  moved(e) {
    const [x, y] = this.at(e);
    if (this.touches.has(e.pointerId)) {
      this.touches.set(e.pointerId, [e.clientX, e.clientY]);
      if (this.pinch) {
        this.pinched();
        return;
      }
    }
    if (this.pressed && this.pressed.id === e.pointerId) {
      const far = Math.abs(e.clientX - this.pressed.x) + Math.abs(e.clientY - this.pressed.y) > kDragDistance;
      if (far || this.pressed.dragging) {
        this.pressed.dragging = true;
        this.app.show(this.app.model.pan(x - this.pressed.lastX, y - this.pressed.lastY));
        this.pressed.lastX = x;
        this.pressed.lastY = y;
      }
    }
    this.app.show(this.app.model.pointerMoved(x, y));
  }

  down(e) {
    if (e.button !== 0) return;
    const [x, y] = this.at(e);
    this.canvas.setPointerCapture(e.pointerId);
    if (e.pointerType === 'touch') {
      this.touches.set(e.pointerId, [e.clientX, e.clientY]);
      if (this.touches.size === 2) {
        // Two fingers: a pinch, no drag and no tap.
        this.cancelLongPress();
        this.pressed = null;
        this.pinch = { distance: this.spread(), notches: 0 };
        return;
      }
      this.longPress = setTimeout(() => {
        if (this.pressed && !this.pressed.dragging) {
          this.pressed = null;
          this.menu(e.clientX, e.clientY);
        }
      }, kLongPress);
    }
    this.pressed = { id: e.pointerId, x: e.clientX, y: e.clientY, lastX: x, lastY: y, dragging: false };
  }

  up(e) {
    this.cancelLongPress();
    if (this.touches.delete(e.pointerId) && this.pinch) {
      if (this.touches.size === 0) this.pinch = null;
      return;
    }
    const pressed = this.pressed;
    if (!pressed || pressed.id !== e.pointerId) return;
    this.pressed = null;
    if (pressed.dragging) return;
    if (e.pointerType === 'touch') {
      // A second tap soon after the first, near it: the whole table again.
      const now = performance.now();
      const last = this.lastTap;
      this.lastTap = { time: now, x: e.clientX, y: e.clientY };
      if (last && now - last.time < kDoubleTap && Math.abs(e.clientX - last.x) + Math.abs(e.clientY - last.y) < 20) {
        this.lastTap = null;
        this.app.show(this.app.model.resetView());
        return;
      }
    }
    const [x, y] = this.at(e);
    const entry = this.app.model.entryAt(x, y);
    if (entry >= 0) this.app.list.select(entry);
  }

  cancelLongPress() {
    clearTimeout(this.longPress);
    this.longPress = undefined;
  }

  spread() {
    const [a, b] = [...this.touches.values()];
    return Math.hypot(a[0] - b[0], a[1] - b[1]);
  }

  // Two fingers apart or together: a notch of zoom for each 1.25 times, around their middle.
  pinched() {
    if (this.touches.size !== 2 || !(this.pinch.distance > 0)) return;
    const wanted = Math.round(Math.log(this.spread() / this.pinch.distance) / Math.log(kZoomPerNotch));
    const notches = wanted - this.pinch.notches;
    if (notches === 0) return;
    this.pinch.notches = wanted;
    const [a, b] = [...this.touches.values()];
    const box = this.canvas.getBoundingClientRect();
    const x = ((a[0] + b[0]) / 2 - box.left) * this.scale, y = ((a[1] + b[1]) / 2 - box.top) * this.scale;
    this.app.show(this.app.model.zoom(x, y, notches));
  }

  wheeled(e) {
    if (e.ctrlKey) return;  // the browser's own zoom stays the user's
    e.preventDefault();
    this.wheel += e.deltaMode === 0 ? e.deltaY : e.deltaY * kWheelNotch;
    const notches = Math.trunc(this.wheel / kWheelNotch);
    if (notches === 0) return;
    this.wheel -= notches * kWheelNotch;
    const [x, y] = this.at(e);
    this.app.show(this.app.model.zoom(x, y, -notches));
  }

  // The plot as a picture shows it (the selection, never the pointer),
  // scale times as large, on a canvas of its own.
  picture(scale) {
    const canvas = document.createElement('canvas');
    canvas.width = this.canvas.width * scale;
    canvas.height = this.canvas.height * scale;
    const c = canvas.getContext('2d');
    c.save();
    c.scale(scale, scale);
    for (const p of this.app.model.pictureDrawing()) this.draw(c, p, scale);
    c.restore();
    return canvas;
  }

  // The picture as PNG, from the canvas's own encoder.
  png(scale) {
    return new Promise((resolve, reject) =>
      this.picture(scale).toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no picture'))), 'image/png'));
  }

  async copyPicture() {
    if (navigator.clipboard?.write) await navigator.clipboard.write([new ClipboardItem({ 'image/png': this.png(1) })]);
  }

  menu(x, y) { this.app.openMenu(x, y, this.app.keys.plotMenu()); }
}
