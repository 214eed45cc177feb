// The value-table list: a listbox whose rows in sight alone are in the
// page, their texts asked of the rows store. Browsers cap an element's
// height, so the list maps its own scroll position to the rows: a spacer
// no higher than kMostPixels stands for all of them. The selection is the
// controller's; the list shows it and keeps none of its own.
const kMostPixels = 4_000_000;
// How far a finger may move and still tap, in CSS pixels.
const kTapSlop = 10;

export class ValueList {
  constructor(element, app) {
    this.element = element;
    this.app = app;
    element.setAttribute('role', 'listbox');
    element.setAttribute('aria-label', 'Wertetabelle');
    this.space = document.createElement('div');
    this.space.className = 'space';
    element.append(this.space);
    this.rowHeight = 20;
    element.addEventListener('scroll', () => {
      this.touch = null;
      this.paint();
    });
    // A mouse or pen press selects its row at once. A finger may be starting
    // a swipe, which the browser pans (pointercancel) and which selects
    // nothing: its row is selected on the release of a tap, a touch that
    // moved less than kTapSlop pixels and was not taken for a scroll.
    this.touch = null;
    element.addEventListener('pointerdown', (e) => {
      const row = e.target.closest('[role="option"]');
      if (!row) return;
      const entry = Number(row.dataset.entry);
      if (e.pointerType !== 'touch') this.select(entry);
      else if (e.isPrimary) this.touch = { id: e.pointerId, x: e.clientX, y: e.clientY, entry };
    });
    element.addEventListener('pointermove', (e) => {
      if (this.touch?.id === e.pointerId && Math.hypot(e.clientX - this.touch.x, e.clientY - this.touch.y) >= kTapSlop)
        this.touch = null;
    });
    element.addEventListener('pointerup', (e) => {
      if (this.touch?.id !== e.pointerId) return;
      const { entry } = this.touch;
      this.touch = null;
      if (entry < this.count()) this.select(entry);
    });
    element.addEventListener('pointercancel', (e) => {
      if (this.touch?.id === e.pointerId) this.touch = null;
    });
    // The browser's own copy command, as the list's copy keys.
    element.addEventListener('copy', (e) => {
      e.preventDefault();
      app.choose('copyTable');
    });
    element.addEventListener('contextmenu', (e) => {
      e.preventDefault();
      app.openMenu(e.clientX, e.clientY, app.keys.listMenu());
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
    const count = this.count(), first = this.firstRow(), selected = this.selected();
    const last = Math.min(count, first + this.rowsInSight() + 1);
    // Rows at their own place while the spacer holds them all, else from the top of the view.
    const offset = count * this.rowHeight <= kMostPixels ? first * this.rowHeight : this.element.scrollTop;
    const rows = [];
    for (let entry = first; entry < last; ++entry) {
      const row = document.createElement('div');
      row.setAttribute('role', 'option');
      row.id = `entry-${entry}`;
      row.dataset.entry = String(entry);
      row.setAttribute('aria-selected', entry === selected ? 'true' : 'false');
      row.setAttribute('aria-posinset', String(entry + 1));
      row.setAttribute('aria-setsize', String(count));
      row.style.top = `${offset + (entry - first) * this.rowHeight}px`;
      row.style.height = `${this.rowHeight}px`;
      row.style.lineHeight = `${this.rowHeight}px`;
      row.textContent = this.app.model.entryText(entry);
      rows.push(row);
    }
    this.space.replaceChildren(...rows);
    if (selected >= first && selected < last) this.element.setAttribute('aria-activedescendant', `entry-${selected}`);
    else this.element.removeAttribute('aria-activedescendant');
  }

  // The selected entry, -1 for none.
  selected() { return this.app.keys.selectedRow(); }

  // Selects an entry, as a press on its row does.
  select(entry) { this.app.keyboard.apply(this.app.keys.selectRow(entry)); }

  // The entry is now selected: brought into sight, its table on the plot.
  showSelection(entry) {
    const first = this.firstRow(), sight = this.rowsInSight();
    if (entry < first) this.scrollTo(entry);
    else if (entry >= first + sight) this.scrollTo(entry - sight + 1);
    this.paint();
    this.app.show({ list: false, plot: true, info: true, report: null });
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
