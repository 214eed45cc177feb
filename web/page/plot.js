// The plot: a canvas at the screen's own pixels, painted by walking the
// layer's drawing list (its base kept as a picture while the view stays,
// the overlay of selection and pointer painted over it); pointer events of mouse, pen and touch go to the
// layer (hover read-out, click or tap to select, wheel to zoom, drag to
// pan, double click to reset, right click for the context menu).
const kWheelNotch = 100;      // a browser's pixels per wheel notch
const kLongPress = 500;       // milliseconds of a touch held still: the context menu
const kDoubleTap = 350;       // milliseconds between the taps of a double tap

export class Plot {
  constructor(canvas, app) {
    this.canvas = canvas;
    this.app = app;
    this.context = canvas.getContext('2d');
    // The drawing's commands and the pointer's rules, as the layer has them.
    this.constants = app.core.plotConstants();
    this.colours = new Map();  // CSS colours by 0xRRGGBB
    this.baseCanvas = null;    // a canvas for a picture of the drawing's base
    this.base = null;          // the picture kept, and the base's version it shows
    this.paintedVersion = -1;  // the base's version painted last
    this.scale = app.info.dpi / 96;
    this.pressed = null;
    this.wheel = 0;
    this.touches = new Map();  // the touch points down, by pointer id
    this.pinch = null;         // two touches' distance when they went down, and the notches zoomed since
    this.lastTap = null;
    this.scheduled = false;
    this.screenBox = null;     // the full-screen view's box while the plot is shown there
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

  // The canvas at its place's size in device pixels, and the layer told so,
  // and of the saved picture's canvas (twice the size, its texts grown).
  // Full screen, the canvas fills the screen with fonts grown to it; the
  // saved picture stays the window's plot's.
  resize() {
    const dpi = this.app.info.dpi;
    if (this.screenBox) {
      const box = this.screenBox.getBoundingClientRect();
      const size = this.app.core.fullScreenPlot(Math.round(box.width * this.scale), Math.round(box.height * this.scale), dpi);
      this.canvas.width = size.width;
      this.canvas.height = size.height;
      Object.assign(this, this.fonts(size.fontPixels, size.smallFontPixels));
      this.app.model.setCanvas(size.width, size.height, dpi, this.em, this.smallHeight, this.measure);
    } else {
      const width = parseFloat(this.canvas.style.width), height = parseFloat(this.canvas.style.height);
      this.canvas.width = Math.round(width * this.scale);
      this.canvas.height = Math.round(height * this.scale);
      const controlPixels = parseFloat(this.canvas.style.fontSize) * this.scale;
      Object.assign(this, this.fonts(controlPixels, this.app.info.smallFontPixels));
      this.app.model.setCanvas(this.canvas.width, this.canvas.height, dpi, this.em, this.smallHeight, this.measure);
      const size = this.app.core.pictureSize(this.canvas.width, this.canvas.height, dpi, Math.round(controlPixels));
      this.pictureFonts = { size, ...this.fonts(size.fontPixels, size.smallFontPixels) };
      const p = this.pictureFonts;
      this.app.model.setPictureCanvas(size.width, size.height, size.dpi, p.em, p.smallHeight, p.measure);
    }
    this.base = null;
    this.paintedVersion = -1;
    this.changed();
  }

  // Shown alone in box (the full-screen view), or back in the window (null):
  // the canvas sized anew, the pointer's mark left behind.
  setFullScreen(box) {
    this.screenBox = box;
    this.pressed = null;
    this.touches.clear();
    this.pinch = null;
    this.cancelLongPress();
    this.app.show(this.app.model.pointerLeft());
    this.resize();
  }

  // The plot's fonts for a control font and a small font of these heights
  // in pixels: the small one as CSS, its ascent, both line heights, and a
  // text's width in the small one.
  fonts(controlPixels, smallPixels) {
    const family = this.app.info.fontFamily;
    const smallFont = `${smallPixels}px ${family}, 'Liberation Sans', sans-serif`;
    const c = this.context;
    c.font = `${controlPixels}px ${family}, 'Liberation Sans', sans-serif`;
    const control = c.measureText('Hg');
    c.font = smallFont;
    const small = c.measureText('Hg');
    const measure = (text) => {
      c.font = smallFont;
      return c.measureText(text).width;
    };
    return {
      smallFont,
      ascent: small.fontBoundingBoxAscent,
      em: control.fontBoundingBoxAscent + control.fontBoundingBoxDescent,
      smallHeight: small.fontBoundingBoxAscent + small.fontBoundingBoxDescent,
      measure,
    };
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

  // The layer's drawing: its base, then the overlay over it. The base the
  // same twice in a row (the pointer moving over a still view), a picture
  // of it is kept while its version stays, and a pointer move fetches and
  // paints only the overlay; while the view changes, the base is painted
  // directly, which costs less.
  paint() {
    const c = this.context;
    const asked = performance.now();
    const layers = this.app.model.plotDrawing(this.base?.version ?? -1);
    this.crossed(performance.now() - asked);
    if (layers) {
      c.save();
      c.setTransform(1, 0, 0, 1, 0, 0);
      // A base sent is a new one: kept when it was painted last time too.
      if (layers.base) {
        if (layers.version === this.paintedVersion) this.keepBase(layers);
        else this.base = null;
      }
      if (this.base) {
        c.imageSmoothingEnabled = false;
        c.drawImage(this.base.picture, 0, 0);
      } else {
        this.drawList(c, layers.base);
      }
      this.drawList(c, layers.overlay);
      c.restore();
      this.paintedVersion = layers.version;
    }
    this.canvas.setAttribute('aria-label', this.app.model.plotDescription());
    this.canvas.dataset.painted = String(Number(this.canvas.dataset.painted ?? 0) + 1);
  }

  // A picture of the layers' base, kept as the base of their version.
  keepBase(layers) {
    const { width, height } = this.canvas;
    let picture = this.baseCanvas;
    if (!picture || picture.width !== width || picture.height !== height) {
      // A canvas of the document's, whose texts take the document's fonts.
      picture = this.baseCanvas = document.createElement('canvas');
      picture.width = width;
      picture.height = height;
    }
    const c = picture.getContext('2d', { alpha: false });
    c.save();
    c.setTransform(1, 0, 0, 1, 0, 0);
    this.drawList(c, layers.base);
    c.restore();
    this.base = { version: layers.version, picture };
  }

  // The milliseconds spent so far fetching the drawing from the layer, for
  // the benchmarks.
  crossed(ms) {
    this.canvas.dataset.crossingMs = String(Number(this.canvas.dataset.crossingMs ?? 0) + ms);
  }

  // A colour of the drawing (0xRRGGBB, -1 none) as CSS, or null.
  css(colour) {
    if (colour < 0) return null;
    let text = this.colours.get(colour);
    if (text === undefined) {
      text = '#' + colour.toString(16).padStart(6, '0');
      this.colours.set(colour, text);
    }
    return text;
  }

  // Paints a list of the layer's primitives as the bindings encode them
  // (web/bindings_drawing.cpp): commands with their integers, numbers in
  // turn, texts aside; texts in the small font of fonts (this.fonts), the
  // plot's own unless told.
  drawList(c, { commands, numbers, texts }, fonts = this) {
    const K = this.constants.commands;
    let i = 0, n = 0;
    const dashed = (on) => (on ? [numbers[n++], numbers[n++]] : []);
    while (i < commands.length) {
      switch (commands[i++]) {
        case K.rect: {
          const fill = this.css(commands[i++]), stroke = this.css(commands[i++]);
          const left = numbers[n++], top = numbers[n++], width = numbers[n++], height = numbers[n++];
          if (fill) {
            c.fillStyle = fill;
            c.fillRect(left, top, width, height);
          }
          if (stroke) {
            c.strokeStyle = stroke;
            c.lineWidth = 1;
            c.setLineDash([]);
            c.strokeRect(left, top, width, height);
          }
          break;
        }
        case K.line: {
          c.strokeStyle = this.css(commands[i++]);
          const on = commands[i++];
          const x1 = numbers[n++], y1 = numbers[n++], x2 = numbers[n++], y2 = numbers[n++];
          c.lineWidth = numbers[n++];
          c.setLineDash(dashed(on));
          c.lineCap = this.constants.lineCap;
          c.beginPath();
          c.moveTo(x1, y1);
          c.lineTo(x2, y2);
          c.stroke();
          break;
        }
        case K.polyline: {
          c.strokeStyle = this.css(commands[i++]);
          const on = commands[i++], count = commands[i++];
          c.lineWidth = numbers[n++];
          c.setLineDash(dashed(on));
          c.lineJoin = 'bevel';
          c.lineCap = this.constants.curveCap;
          if (count > 1) {
            c.beginPath();
            c.moveTo(numbers[n], numbers[n + 1]);
            for (let k = 1; k < count; ++k) c.lineTo(numbers[n + 2 * k], numbers[n + 2 * k + 1]);
            c.stroke();
          }
          n += 2 * count;
          break;
        }
        case K.circle: {
          const fill = this.css(commands[i++]), stroke = this.css(commands[i++]);
          const x = numbers[n++], y = numbers[n++], radius = numbers[n++], strokeWidth = numbers[n++];
          c.beginPath();
          c.arc(x, y, radius, 0, 2 * Math.PI);
          if (fill) {
            c.fillStyle = fill;
            c.fill();
          }
          if (stroke) {
            c.strokeStyle = stroke;
            c.lineWidth = strokeWidth;
            c.setLineDash([]);
            c.stroke();
          }
          break;
        }
        case K.text: {
          // The layer placed the line; on its halo, moved each way in the halo's colour first.
          const colour = this.css(commands[i++]), halo = this.css(commands[i++]), text = texts[commands[i++]];
          const x = numbers[n++], y = numbers[n++] + fonts.ascent, reach = numbers[n++];
          c.font = fonts.smallFont;
          c.textBaseline = 'alphabetic';
          c.fillStyle = halo;
          for (const [dx, dy] of this.constants.haloDirections) c.fillText(text, x + dx * reach, y + dy * reach);
          c.fillStyle = colour;
          c.fillText(text, x, y);
          break;
        }
        case K.clip: {
          const boxed = commands[i++];
          c.restore();
          c.save();
          if (boxed) {
            c.beginPath();
            c.rect(numbers[n++], numbers[n++], numbers[n++], numbers[n++]);
            c.clip();
          }
          break;
        }
        default:
          return;  // a command this painter does not know: nothing more can be read
      }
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
      const far = Math.abs(e.clientX - this.pressed.x) + Math.abs(e.clientY - this.pressed.y) > this.constants.dragDistance;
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
    const wanted = Math.round(Math.log(this.spread() / this.pinch.distance) / Math.log(this.constants.zoomPerNotch));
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

  // The plot as a picture shows it (the selection, never the pointer), on a
  // canvas of its own: a copy at the plot's size, a saved one (saved) laid
  // out for the saved picture's canvas.
  picture(saved) {
    const canvas = document.createElement('canvas');
    const fonts = saved ? this.pictureFonts : this;
    canvas.width = saved ? fonts.size.width : this.canvas.width;
    canvas.height = saved ? fonts.size.height : this.canvas.height;
    const c = canvas.getContext('2d');
    c.save();
    const drawing = saved ? this.app.model.savedPictureDrawing() : this.app.model.pictureDrawing();
    if (drawing) this.drawList(c, drawing, fonts);
    c.restore();
    return canvas;
  }

  // The picture as PNG, from the canvas's own encoder: at scale 1 the
  // copy's, else the saved one's.
  png(scale) {
    return new Promise((resolve, reject) =>
      this.picture(scale !== 1).toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no picture'))), 'image/png'));
  }

  async copyPicture() {
    if (navigator.clipboard?.write) await navigator.clipboard.write([new ClipboardItem({ 'image/png': this.png(1) })]);
  }

  menu(x, y) { this.app.openMenu(x, y, this.app.keys.plotMenu()); }
}
