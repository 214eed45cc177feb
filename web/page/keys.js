// The window's keys, by the layer's rules: Tab and Shift+Tab wrap inside
// the window, the arrow keys move between the buttons, Enter clicks the
// focused button as it comes up, Enter in a field or the list and Escape do
// nothing, Alt+C closes; a field selects its text as it takes the focus.
export class Keyboard {
  constructor(app) {
    this.app = app;
    this.armed = null;        // the button Enter went down on
    this.pointerDown = false; // a field taking the focus from the mouse
    const root = app.root;
    root.addEventListener('keydown', (e) => this.down(e));
    root.addEventListener('keyup', (e) => this.up(e));
    root.addEventListener('pointerdown', () => { this.pointerDown = true; }, true);
    root.addEventListener('pointerup', () => { this.pointerDown = false; }, true);
    root.addEventListener('focusin', (e) => this.focused(e));
    root.addEventListener('focusout', (e) => {
      if (e.target === this.armed) this.disarm();
    });
    // The browser's own controls are never reached by Tab from the window.
    document.addEventListener('keydown', (e) => {
      if (e.key === 'Tab' && !root.contains(document.activeElement) && root.isConnected && !this.app.report.isOpen()) {
        e.preventDefault();
        app.controls.get('bberechnungen').focus();
      }
    });
  }

  modifiers(e) { return [e.shiftKey, e.ctrlKey || e.metaKey, e.altKey]; }

  down(e) {
    if (this.app.report.isOpen()) return;
    const [shift, control, alt] = this.modifiers(e);
    if (e.key.length === 1 && this.app.core.closesWindow(e.key, shift, control, alt)) {
      e.preventDefault();
      this.app.controls.get('BitBtn1').click();
      return;
    }
    const focused = document.activeElement;
    const kind = this.app.kindOf(focused);
    const action = this.app.core.keyDown(e.key, shift, control, alt, kind, e.repeat);
    switch (action) {
      case 'next':
      case 'previous': {
        e.preventDefault();
        const name = this.app.core.nextTabStop(this.app.nameOf(focused), action === 'next' ? 1 : -1);
        this.app.controls.get(name)?.focus();
        break;
      }
      case 'ignore':
        e.preventDefault();
        break;
      case 'arm':
        e.preventDefault();
        this.disarm();
        this.armed = focused;
        focused.classList.add('armed');
        break;
      case 'click':
        e.preventDefault();
        focused.click();
        break;
      default:
        // A button's own Enter would click it as the key goes down.
        if (e.key === 'Enter' && (kind === 'button' || kind === 'close')) e.preventDefault();
    }
  }

  up(e) {
    if (this.app.report.isOpen()) return;
    const [shift, control, alt] = this.modifiers(e);
    const focused = document.activeElement;
    const action = this.app.core.keyUp(e.key, shift, control, alt, this.app.kindOf(focused), this.armed === focused);
    if (e.key === 'Enter') this.disarm();
    if (action === 'click') {
      e.preventDefault();
      focused.click();
    } else if (action === 'ignore') {
      e.preventDefault();
    }
  }

  disarm() {
    this.armed?.classList.remove('armed');
    this.armed = null;
  }

  focused(e) {
    const field = e.target;
    if (this.app.kindOf(field) !== 'field') return;
    const how = this.app.core.fieldSelection(this.pointerDown ? 'mouse' : 'keyboard');
    if (how === 'all') {
      field.select();
    } else if (how === 'allOnRelease') {
      field.addEventListener('pointerup', () => requestAnimationFrame(() => field.select()), { once: true });
    }
  }
}
