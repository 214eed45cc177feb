// The window's input as the layer's controller takes it: every key and
// change of focus of the window's controls, and a field's pointer release,
// translated here and nowhere else; the controller's answer carried out.
const kKeys = {
  Tab: 'Tab', ArrowLeft: 'Left', ArrowUp: 'Up', ArrowRight: 'Right', ArrowDown: 'Down', Enter: 'Enter', ' ': 'Space',
  Escape: 'Escape', PageUp: 'PageUp', PageDown: 'PageDown', Home: 'Home', End: 'End', Insert: 'Insert', Copy: 'Copy',
};

// On a Mac the command key is Cmd, where elsewhere it is Ctrl.
const kMac = /^Mac/.test(navigator.platform);

// A key event in the controller's terms.
export function keyInput(e) {
  let key = kKeys[e.key] ?? 'Other';
  let character = '';
  if (key === 'Other') {
    // A letter by what it types, else by its key (Alt+C types "ç" on a Mac).
    const code = /^Key([A-Z])$/.exec(e.code);
    if (/^[A-Za-z]$/.test(e.key)) character = e.key;
    else if (code) character = code[1];
    if (character) key = 'Character';
  }
  return {
    key, character, shift: e.shiftKey, control: kMac ? e.metaKey : e.ctrlKey, alt: e.altKey,
    meta: kMac ? e.ctrlKey : e.metaKey, repeat: e.repeat,
  };
}

export class Keyboard {
  constructor(app) {
    this.app = app;
    this.keys = app.keys;
    this.pointerDown = false; // a control taking the focus from the pointer
    this.away = false;        // the page's window lost the focus
    const root = app.root;
    root.addEventListener('keydown', (e) => this.down(e));
    root.addEventListener('keyup', (e) => this.up(e));
    root.addEventListener('pointerdown', () => { this.pointerDown = true; }, true);
    root.addEventListener('pointerup', (e) => {
      this.pointerDown = false;
      if (e.button !== 0) return;
      const name = this.nameOf(e.target);
      if (name) this.apply(this.keys.mouseReleased(name), e.target, true);
    }, true);
    root.addEventListener('focusin', (e) => this.focused(e));
    root.addEventListener('focusout', (e) => {
      const name = this.nameOf(e.target);
      if (name) this.apply(this.keys.focusLost(name), e.target);
    });
    window.addEventListener('blur', (e) => { if (e.target === window) this.away = true; });
    // The browser's own controls are never reached by Tab from the window.
    document.addEventListener('keydown', (e) => {
      if (e.key === 'Tab' && !root.contains(document.activeElement) && root.isConnected && !this.app.report.isOpen()) {
        e.preventDefault();
        app.controls.get('bberechnungen').focus();
      }
    });
  }

  // The window's control an element is, by its name; '' for none.
  nameOf(element) { return this.app.kindOf(element) !== 'other' ? this.app.nameOf(element) : ''; }

  down(e) {
    if (this.app.report.isOpen()) return;
    this.keys.setListPageRows(this.app.list.rowsInSight());
    const focused = document.activeElement;
    const handled = this.apply(this.keys.keyDown(keyInput(e), this.nameOf(focused)), focused);
    const kind = this.app.kindOf(focused);
    // A browser's button clicks on Enter going down, whatever the modifiers.
    if (handled || (e.key === 'Enter' && (kind === 'button' || kind === 'close'))) e.preventDefault();
  }

  up(e) {
    if (this.app.report.isOpen()) return;
    const focused = document.activeElement;
    if (this.apply(this.keys.keyUp(keyInput(e), this.nameOf(focused)), focused)) e.preventDefault();
  }

  focused(e) {
    const name = this.nameOf(e.target);
    if (!name) return;
    const from = e.relatedTarget;
    // From another control of the window: the keyboard (or the page's own
    // move); back from a dialog, a menu or another window: as it was.
    const reason = this.pointerDown ? 'mouse'
      : from && this.app.kindOf(from) !== 'other' ? 'keyboard'
        : from || this.away ? 'windowActivated' : 'program';
    this.away = false;
    this.apply(this.keys.focusTaken(name, reason), e.target);
  }

  // Carries out the controller's effects; target: the control the event
  // named. Whether the event goes no further.
  apply(effects, target, released = false) {
    const control = (name) => this.app.controls.get(name);
    if (effects.button) control(effects.button)?.classList.toggle('armed', effects.press === 'down');
    if (effects.focus) control(effects.focus)?.focus();
    if (effects.selection === 'all' && target?.select) {
      // After the release the browser has placed the caret; then all of it.
      if (released) requestAnimationFrame(() => target.select());
      else target.select();
    }
    if (effects.row >= 0) this.app.list.showSelection(effects.row);
    if (effects.command) this.app.run(effects.command);
    return effects.handled;
  }
}
