// A context menu: a list of menu items at a point, closed by a choice,
// Escape or a press elsewhere; Up and Down move, Enter chooses.
export class Menu {
  constructor() {
    this.element = null;
  }

  // items: {text, act, checked?}; checked makes it a check box item.
  open(x, y, items) {
    this.close();
    const menu = document.createElement('ul');
    menu.className = 'menu';
    menu.setAttribute('role', 'menu');
    items.forEach((item) => {
      const entry = document.createElement('li');
      entry.setAttribute('role', item.checked === undefined ? 'menuitem' : 'menuitemcheckbox');
      if (item.checked !== undefined) entry.setAttribute('aria-checked', item.checked ? 'true' : 'false');
      entry.tabIndex = -1;
      entry.textContent = item.text;
      entry.addEventListener('click', () => {
        this.close();
        item.act();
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
    menu.style.left = `${x}px`;
    menu.style.top = `${y}px`;
    document.body.append(menu);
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
