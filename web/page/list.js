// The value-table list: a listbox whose rows in sight alone are in the
// page, their texts asked of the rows store. Browsers cap an element's
// height, so the list maps its own scroll position to the rows: a spacer
// no higher than kMostPixels stands for all of them.
const kMostPixels = 4_000_000;

export class ValueList {
  constructor(element, app) {
    this.element = element;
    this.app = app;
    this.selected = -1;
    element.setAttribute('role', 'listbox');
    element.setAttribute('aria-label', 'Wertetabelle');
    this.space = document.createElement('div');
    this.space.className = 'space';
    element.append(this.space);
    this.rowHeight = 20;
    element.addEventListener('scroll', () => this.paint());
    element.addEventListener('keydown', (e) => this.key(e));
    element.addEventListener('pointerdown', (e) => {
      const row = e.target.closest('[role="option"]');
      if (row) this.select(Number(row.dataset.entry));
    });
    element.addEventListener('copy', (e) => {
      e.preventDefault();
      this.copy();
    });
    element.addEventListener('contextmenu', (e) => {
      e.preventDefault();
      app.menu.open(e.clientX, e.clientY, [{ text: app.info.copyTableText, act: () => this.copy() },
                                           { text: app.info.saveTableText, act: () => app.saver.saveTable() }]);
    });
  }

  count() { return this.app.model.entryCount(); }

  resize() {
    const font = parseFloat(this.element.style.fontSize) || 19;
    this.rowHeight = Math.ceil(font * 1.2);
    this.refresh();
  }

  // The rows changed: the spacer and the rows in sight again.
  refresh() {
    const count = this.count();
    if (this.selected >= count) this.selected = -1;
    this.space.style.height = `${Math.min(count * this.rowHeight, kMostPixels)}px`;
    this.paint();
  }

  rowsInSight() { return Math.max(1, Math.floor(this.element.clientHeight / this.rowHeight)); }

  // The first row in sight, from the scroll position.
  firstRow() {
    const count = this.count(), sight = this.rowsInSight();
    const total = count * this.rowHeight;
    if (total <= kMostPixels) return Math.floor(this.element.scrollTop / this.rowHeight);
    const range = kMostPixels - this.element.clientHeight;
    const share = range > 0 ? this.element.scrollTop / range : 0;
    return Math.min(Math.max(0, count - sight), Math.round(share * Math.max(0, count - sight)));
  }

  scrollTo(first) {
    const count = this.count(), sight = this.rowsInSight();
    const total = count * this.rowHeight;
    if (total <= kMostPixels) {
      this.element.scrollTop = first * this.rowHeight;
    } else {
      const range = kMostPixels - this.element.clientHeight;
      this.element.scrollTop = Math.max(0, count - sight) > 0 ? (first / (count - sight)) * range : 0;
    }
  }

  paint() {
    const count = this.count(), first = this.firstRow();
    const last = Math.min(count, first + this.rowsInSight() + 1);
    // Rows at their own place while the spacer holds them all, else from the top of the view.
    const offset = count * this.rowHeight <= kMostPixels ? first * this.rowHeight : this.element.scrollTop;
    const rows = [];
    for (let entry = first; entry < last; ++entry) {
      const row = document.createElement('div');
      row.setAttribute('role', 'option');
      row.id = `entry-${entry}`;
      row.dataset.entry = String(entry);
      row.setAttribute('aria-selected', entry === this.selected ? 'true' : 'false');
      row.setAttribute('aria-posinset', String(entry + 1));
      row.setAttribute('aria-setsize', String(count));
      row.style.top = `${offset + (entry - first) * this.rowHeight}px`;
      row.style.height = `${this.rowHeight}px`;
      row.style.lineHeight = `${this.rowHeight}px`;
      row.textContent = this.app.model.entryText(entry);
      rows.push(row);
    }
    this.space.replaceChildren(...rows);
    if (this.selected >= first && this.selected < last) this.element.setAttribute('aria-activedescendant', `entry-${this.selected}`);
    else this.element.removeAttribute('aria-activedescendant');
  }

  // Selects an entry, brings it into sight and shows its table on the plot.
  select(entry) {
    const count = this.count();
    if (!(entry >= 0 && entry < count)) return;
    this.selected = entry;
    const first = this.firstRow(), sight = this.rowsInSight();
    if (entry < first) this.scrollTo(entry);
    else if (entry >= first + sight) this.scrollTo(entry - sight + 1);
    this.paint();
    this.app.show(this.app.model.selectEntry(entry));
  }

  key(e) {
    if ((e.ctrlKey || e.metaKey) && !e.altKey && (e.key === 'c' || e.key === 'C' || e.key === 'Insert')) {
      e.preventDefault();
      this.copy();
      return;
    }
    const row = this.app.core.listRowAfter(e.key, this.selected, this.count(), this.rowsInSight());
    if (row < 0) return;
    e.preventDefault();
    this.select(row);
  }

  // The whole list on the clipboard, tab-separated.
  // Where the browser cannot hold the text of so many rows, the layer's
  // report says so and nothing else changes.
  copy() {
    let result;
    try {
      result = this.app.model.copyText(this.app.lineEnd);
    } catch (e) {
      this.app.show(this.app.model.copyTooLong(String(e?.message ?? e)));
      return;
    }
    if (result.report) this.app.show({ report: result.report });
    else if (result.text !== null) navigator.clipboard?.writeText(result.text);
  }
}
