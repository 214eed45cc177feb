// "Vollbild": the plot alone on the whole screen, through the browser's
// Fullscreen API on a box of its own; where the browser offers none (a
// phone's), the box alone over the whole page. The layer's controller is
// told as the view comes and goes, also when the browser leaves it on its
// own key; keys there go to the controller's rules of the full-screen view.
import { keyInput } from './keys.js';

export class FullScreen {
  constructor(app) {
    this.app = app;
    this.box = document.createElement('div');
    this.box.className = 'plot-screen';
    this.box.hidden = true;
    this.box.tabIndex = -1;
    this.box.setAttribute('role', 'dialog');
    this.box.setAttribute('aria-modal', 'true');
    this.box.setAttribute('aria-label', app.info.fullScreenText);
    this.box.addEventListener('keydown', (e) => {
      if (e.target !== this.box && e.target !== this.app.plot.canvas) return;  // the menu's own keys
      if (this.app.keyboard.apply(this.app.keys.fullScreenKeyDown(keyInput(e)))) e.preventDefault();
    });
    document.body.append(this.box);
    this.place = null;  // where the plot stands in the window, and the focus there, while shown
    this.sized = new ResizeObserver(() => { if (this.place) this.app.plot.resize(); });
    document.addEventListener('fullscreenchange', () => {
      if (document.fullscreenElement === this.box) this.shown();
      else if (this.place && !this.overlay) this.hidden();
    });
  }

  // Command::FullScreen: the view when it is off, the window when it is on.
  toggle() {
    if (this.app.keys.plotFullScreen()) this.leave();
    else this.enter();
  }

  // The plot moved into the box, shown full screen or, where the browser
  // has no full screen to give (or refuses it), over the page.
  enter() {
    if (this.place) return;
    const canvas = this.app.plot.canvas;
    this.place = { parent: canvas.parentNode, next: canvas.nextSibling, focus: document.activeElement };
    this.box.append(canvas);
    this.box.hidden = false;
    this.overlay = !document.fullscreenEnabled;
    if (this.overlay) this.shown();
    else {
      this.box.requestFullscreen({ navigationUI: 'hide' }).catch(() => {
        this.overlay = true;
        this.shown();
      });
    }
  }

  leave() {
    if (!this.place) return;
    if (this.overlay) this.hidden();
    else document.exitFullscreen().catch(() => this.hidden());
  }

  // The view has come: the window out of reach, the plot at the screen's size.
  shown() {
    if (!this.place || this.app.keys.plotFullScreen()) return;
    this.app.root.inert = true;
    this.box.focus({ preventScroll: true });
    this.app.keys.setPlotFullScreen(true);
    this.app.plot.setFullScreen(this.box);
    this.sized.observe(this.box);
  }

  // The view has gone: the plot back in its place at its size, the focus
  // where it was.
  hidden() {
    const place = this.place;
    if (!place) return;
    this.place = null;
    this.sized.unobserve(this.box);
    this.app.menu.close();
    place.parent.insertBefore(this.app.plot.canvas, place.next);
    this.box.hidden = true;
    this.app.root.inert = false;
    this.app.keys.setPlotFullScreen(false);
    this.app.plot.setFullScreen(null);
    if (place.focus?.isConnected) place.focus.focus({ preventScroll: true });
  }

  // Where a menu opened now is shown: in the box while it is, which the
  // browser shows alone.
  host() { return this.place ? this.box : document.body; }
}
