// The page's window: creates the controls from the layer's layout, hands
// every action to the layer's model and shows what it says has changed.
// The one model of the page is the App made at the end of this module.
import createKurvenblickCore from './kurvenblick_core.mjs';
import { ValueList } from './list.js';
import { Plot } from './plot.js';
import { Report } from './report.js';
import { Keyboard } from './keys.js';
import { Menu } from './menu.js';
import { Saver } from './save.js';
import { Link } from './link.js';
import { Printer } from './print.js';
import { FullScreen } from './fullscreen.js';
import { FocusInSight } from './sight.js';

// A caption with "&" before its access key: the key underlined.
function captionInto(element, caption) {
  const at = caption.indexOf('&');
  element.textContent = '';
  if (at < 0 || at + 1 >= caption.length) {
    element.append(caption);
    return '';
  }
  const key = document.createElement('u');
  key.textContent = caption[at + 1];
  element.append(caption.slice(0, at), key, caption.slice(at + 2));
  return caption[at + 1];
}

class App {
  constructor(core) {
    this.core = core;
    // The separators of the browser's language, read again on a change of it.
    core.loadSeparators();
    this.model = new core.Window();
    this.ratio = window.devicePixelRatio || 1;
    this.info = core.windowInfo(this.ratio);
    // The line end of the system's texts: the copy's and a saved text's.
    this.lineEnd = core.systemLineEnd(navigator.platform);
    this.root = document.getElementById('fkurvenblick');
    this.controls = new Map();
    this.kinds = new Map();
    this.keys = this.model.keys();
    this.menu = new Menu((command) => this.choose(command));
    this.build();
    this.report = new Report(document.getElementById('report'), (answer) => this.answered(answer));
    this.keyboard = new Keyboard(this);
    this.saver = new Saver(this);
    // A page has an address to hand on: the list's menu offers its link.
    this.link = new Link(this);
    this.keys.setOffersLink(true);
    this.fitScreen();
    this.printer = new Printer(this);
    this.fullScreen = new FullScreen(this);
    this.layOut();
    this.link.restore();
    window.addEventListener('resize', () => this.layOut());
    this.focusInSight = new FocusInSight((element) => this.kindOf(element) === 'field');
    window.addEventListener('languagechange', () => this.show(this.model.regionalSettingsChanged()));
    this.controls.get('bberechnungen').focus();
  }

  build() {
    for (const c of this.core.controls(this.ratio, innerWidth, innerHeight)) {
      let element;
      switch (c.kind) {
        case 'label':
          // The window's heading, a field's own label, or a line of text.
          element = document.createElement(c.heading ? 'h1' : c.labelFor ? 'label' : 'span');
          if (c.labelFor) {
            element.htmlFor = c.labelFor;
            // A click on it leaves the focus where it was, as on the desktop.
            element.addEventListener('click', (e) => e.preventDefault());
          }
          element.className = 'label';
          element.textContent = c.text;
          break;
        case 'button':
          element = document.createElement('button');
          element.type = 'button';
          element.textContent = c.text;
          break;
        case 'close': {
          element = document.createElement('button');
          element.type = 'button';
          const glyph = document.createElement('img');
          glyph.src = 'btn_close_24.png';
          glyph.alt = '';
          glyph.width = glyph.height = this.info.closeGlyph;
          const text = document.createElement('span');
          const key = captionInto(text, c.text);
          element.append(glyph, text);
          element.setAttribute('aria-keyshortcuts', 'Alt+' + key.toUpperCase());
          break;
        }
        case 'field':
          element = document.createElement('input');
          element.type = 'text';
          element.value = c.text;
          element.autocomplete = 'off';
          element.spellcheck = false;
          // The full keyboard: a number is written with a minus sign, the
          // language's decimal separator and perhaps an exponent's e; "decimal" (iOS's keypad lacks
          // the minus) or "numeric" (no separator) does not offer both.
          element.inputMode = 'text';
          // Named by its label, or by its letter and described by the label of its line.
          if (c.describedBy) {
            element.setAttribute('aria-label', c.accessibleName);
            element.setAttribute('aria-describedby', c.describedBy);
          }
          break;
        case 'list':
          element = document.createElement('div');
          this.list = new ValueList(element, this);
          break;
        case 'plot':
          element = document.createElement('canvas');
          this.plot = new Plot(element, this);
          break;
        case 'info':
          element = document.createElement('div');
          element.setAttribute('aria-live', 'polite');
          break;
      }
      element.id = c.name;
      // Only the tab order's controls take the focus; a press on the plot
      // or a label leaves it where it was, as on the desktop (a browser
      // would take it from the focused control).
      if (c.tabOrder >= 0) element.tabIndex = 0;
      else element.addEventListener('mousedown', (e) => e.preventDefault());
      if (c.fontPixels > 0) {
        element.style.fontFamily = `${this.info.fontFamily}, 'Liberation Sans', sans-serif`;
        element.style.fontSize = `${c.fontPixels}px`;
      } else {
        element.classList.add('system-font');  // the close button keeps the system's font
      }
      this.controls.set(c.name, element);
      this.kinds.set(element, c.kind);
      this.root.append(element);
    }
    // A click by the pointer, Space or a key's command: the controller names what it does.
    for (const name of ['bberechnungen', 'btabloeschen', 'BitBtn1']) {
      this.controls.get(name).addEventListener('click', () => {
        const command = this.keys.clicked(name).command;
        if (command) this.perform(command);
      });
    }
  }

  // A context menu of the controller's entries.
  openMenu(x, y, entries) { this.menu.open(x, y, entries, this.fullScreen.host()); }

  // A menu entry or a command of the browser's chosen.
  choose(command) { this.keyboard.apply(this.keys.chosen(command)); }

  // Carries out a command of the controller's. A button's command by a key
  // is a click of the button, as by the pointer.
  run(command) {
    const button = { calculate: 'bberechnungen', clearTable: 'btabloeschen', close: 'BitBtn1' }[command];
    if (button) this.controls.get(button).click();
    else this.perform(command);
  }

  perform(command) {
    switch (command) {
      case 'calculate': this.calculate(); break;
      case 'clearTable': this.show(this.model.clear()); break;
      case 'close': this.end(); break;
      case 'copyTable': this.list.copy(); break;
      case 'saveTable': this.saver.saveTable(); break;
      case 'resetView': this.show(this.model.resetView()); break;
      case 'showAllTables': this.show(this.model.setShowAllTables(!this.model.showsAllTables())); break;
      case 'savePicture': this.saver.savePicture(); break;
      case 'copyPicture': this.plot.copyPicture(); break;
      case 'copyLink': this.link.copy(); break;
      case 'print': this.printer.print(); break;
      case 'fullScreen': this.fullScreen.toggle(); break;
    }
  }

  // Every control at the layer's place for the browser window's size. The
  // window is never smaller than designed: in a smaller browser window (a
  // phone, a high zoom) the page scrolls to what lies outside. (The design's
  // size in whole CSS pixels: at a ratio whose scaled size is a fraction
  // more, no scroll bar for that fraction.)
  layOut() {
    const width = Math.max(innerWidth, Math.floor(this.info.width));
    const height = Math.max(innerHeight, Math.floor(this.info.height));
    this.root.style.width = `${width}px`;
    this.root.style.height = `${height}px`;
    for (const c of this.core.controls(this.ratio, width, height)) {
      const element = this.controls.get(c.name);
      element.style.left = `${c.left}px`;
      element.style.top = `${c.top}px`;
      if (c.kind !== 'label') {
        element.style.width = `${c.width}px`;
        element.style.height = `${c.height}px`;
      }
    }
    this.plot.resize();
    this.list.resize();
  }

  // A screen narrower than the window shows the window's whole width at
  // first: the page laid out as wide as the window and shown zoomed out to
  // fit, which pinch zoom enlarges.
  fitScreen() {
    const viewport = document.querySelector('meta[name="viewport"]');
    if (viewport && screen.width < this.info.width) viewport.content = `width=${Math.ceil(this.info.width)}`;
  }

  fieldTexts() {
    return ['e_a', 'e_b', 'e_c', 'e_x1', 'e_x2', 'e_sw'].map((name) => this.controls.get(name).value);
  }

  calculate() { this.show(this.model.click(...this.fieldTexts())); }

  // What an action changed, shown; its report, if an error ended it.
  show(outcome) {
    if (outcome.list) this.list.refresh();
    if (outcome.info) this.controls.get('lb_analyse').textContent = this.model.infoText('\n');
    this.plot.changed();
    if (outcome.report) this.report.open(outcome.report);
  }

  answered(answer) {
    const result = this.model.answer(answer);
    if (result.ended) this.end();
  }

  // Abort and Close end the program: the window goes, and the page says so;
  // an installed app's window closes.
  end() {
    if (matchMedia('(display-mode: standalone)').matches) window.close();
    this.root.remove();
    document.getElementById('report').close?.();
    const ended = document.getElementById('ended');
    ended.hidden = false;
    const restart = document.getElementById('restart');
    restart.addEventListener('click', () => location.reload(), { once: true });
    restart.focus();
  }

  kindOf(element) { return this.kinds.get(element) ?? 'other'; }
  nameOf(element) { return element?.id ?? ''; }
}

if (location.protocol !== 'file:') {
  createKurvenblickCore().then((core) => {
    const app = new App(core);
    document.querySelector('#fkurvenblick > .loading')?.remove();
    document.documentElement.dataset.ready = 'true';
    // Every file kept for starting without a network (a secure context
    // only), fetched once the window is up and painted and the browser
    // idle: a first load shares neither its fetches nor its first frame
    // with the cache's.
    if ('serviceWorker' in navigator) {
      const whenIdle = window.requestIdleCallback ?? ((run) => setTimeout(run, 0));
      whenIdle(() => navigator.serviceWorker.register('sw.js').catch(() => {}), { timeout: 2000 });
    }
    return app;
  });
}
