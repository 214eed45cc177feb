// A context menu: the controller's entries at a point, closed by a choice,
// Escape or a press elsewhere; Up and Down move, Enter chooses.
export class Menu {
  // choose: runs an entry's command.
  constructor(choose) {
    this.element = null;
    this.choose = choose;
  }

  // entries: {command, text, enabled, checked (null: no check box item), keyText};
  // host: the element it is shown in (the full-screen element, which alone is shown).
  open(x, y, entries, host = document.body) {
    this.close();
    const menu = document.createElement('ul');
    menu.className = 'menu';
    menu.setAttribute('role', 'menu');
    entries.forEach((item) => {
      const entry = document.createElement('li');
      entry.setAttribute('role', item.checked === null ? 'menuitem' : 'menuitemcheckbox');
      if (item.checked !== null) entry.setAttribute('aria-checked', item.checked ? 'true' : 'false');
      if (!item.enabled) entry.setAttribute('aria-disabled', 'true');
      entry.tabIndex = -1;
      entry.textContent = item.text;
      if (item.keyText) {
        // The key that does the same, beside the text.
        const key = document.createElement('span');
        key.className = 'key';
        key.setAttribute('aria-hidden', 'true');
        key.textContent = item.keyText;
        entry.append(key);
        entry.setAttribute('aria-keyshortcuts', item.keyText.replace('Strg', 'Control'));
      }
      entry.addEventListener('click', () => {
        if (!item.enabled) return;
        this.close();
        this.choose(item.command);
      });
      menu.append(entry);
    });
    menu.addEventListener('keydown', (e) => {
      const entries = [...menu.children];
      const at = entries.indexOf(document.activeElement);
      if (e.key === 'Escape') this.close();
      else if (e.key === 'ArrowDown') entries[(at + 1) % entries.length].focus();
      else if (e.key === 'ArrowUp') entries[(at - 1 + entries.length) % entries.length].focus();
      else if (e.key === 'Enter' && at >= 0) entries[at].click();
      else return;
      e.preventDefault();
      e.stopPropagation();
    });
    host.append(menu);
    placeInSight(menu, x, y);
    this.returnFocus = document.activeElement;
    this.element = menu;
    menu.firstElementChild?.focus();
    this.outside = (e) => {
      if (!menu.contains(e.target)) this.close();
    };
    setTimeout(() => document.addEventListener('pointerdown', this.outside, true));
  }

  close() {
    if (!this.element) return;
    document.removeEventListener('pointerdown', this.outside, true);
    this.element.remove();
    this.element = null;
    if (this.returnFocus?.isConnected) this.returnFocus.focus();
  }
}

// The menu at (x, y) in the page's fixed coordinates, moved left and up as
// far as needed to lie wholly in what the screen shows (a zoomed or
// scrolled visual viewport on a phone), never past its left or top edge.
// Like a menu of the system's, it shows at its own size whatever the page's
// zoom (scaled by the inverse of the zoom) and no larger than the screen
// (its entries scrolled within it then).
function placeInSight(menu, x, y) {
  const view = window.visualViewport;
  const left = view ? view.offsetLeft : 0, top = view ? view.offsetTop : 0;
  const width = view ? view.width : document.documentElement.clientWidth;
  const height = view ? view.height : document.documentElement.clientHeight;
  const scale = view ? view.scale : 1;
  if (scale !== 1) {
    menu.style.transformOrigin = '0 0';
    menu.style.transform = `scale(${1 / scale})`;
  }
  menu.style.maxWidth = `${width * scale}px`;
  menu.style.maxHeight = `${height * scale}px`;
  const box = menu.getBoundingClientRect();
  menu.style.left = `${Math.max(left, Math.min(x, left + width - box.width))}px`;
  menu.style.top = `${Math.max(top, Math.min(y, top + height - box.height))}px`;
}
