// The error report: a modal dialog fed by the layer's request, its buttons
// in the request's order, the default one focused; Escape and the dialog's
// own close act as the request's cancel answer.
export class Report {
  constructor(dialog, onAnswer) {
    this.dialog = dialog;
    this.onAnswer = onAnswer;
    this.request = null;
    dialog.addEventListener('cancel', (e) => {
      e.preventDefault();
      this.answer(this.request?.cancelResult);
    });
    dialog.querySelector('.report-close').addEventListener('click', () => this.answer(this.request?.cancelResult));
    dialog.addEventListener('keydown', (e) => {
      if (!this.request || !e.key || e.key.length !== 1) return;
      const key = e.key.toLowerCase();
      const button = [...dialog.querySelectorAll('.report-buttons button')].find((b) => b.dataset.key === key);
      if (button && (e.altKey || !e.ctrlKey)) {
        e.preventDefault();
        button.click();
      }
    });
  }

  isOpen() { return this.dialog.open; }

  open(request) {
    this.request = request;
    this.dialog.querySelector('#report-title').textContent = request.title;
    this.dialog.querySelector('#report-text').textContent = request.text.replace(/\r\n/g, '\n');
    const row = this.dialog.querySelector('.report-buttons');
    row.textContent = '';
    request.buttons.forEach((b, i) => {
      const button = document.createElement('button');
      button.type = 'button';
      const at = b.caption.indexOf('&');
      if (at >= 0 && at + 1 < b.caption.length) {
        const key = document.createElement('u');
        key.textContent = b.caption[at + 1];
        button.append(b.caption.slice(0, at), key, b.caption.slice(at + 2));
        button.dataset.key = b.caption[at + 1].toLowerCase();
      } else {
        button.textContent = b.caption;
      }
      button.addEventListener('click', () => this.answer(b.id));
      row.append(button);
      if (i === request.defaultIndex) button.autofocus = true;
    });
    this.returnFocus = document.activeElement;
    this.dialog.showModal();
    this.placeInSight();
    window.visualViewport?.addEventListener('resize', this.replace ??= () => this.placeInSight());
    window.visualViewport?.addEventListener('scroll', this.replace);
    row.children[request.defaultIndex]?.focus();
  }

  // A modal dialog is centred in the layout viewport; on a zoomed or
  // scrolled phone that may lie outside what the screen shows. The report
  // is centred in the visual viewport instead, shown at its own size
  // whatever the page's zoom (scaled by the inverse of the zoom) and no
  // wider or higher than the screen: its text scrolls then, its title and
  // buttons stay in sight.
  placeInSight() {
    const view = window.visualViewport;
    if (!view || !this.dialog.open) return;
    const style = this.dialog.style;
    style.margin = '0';
    style.boxSizing = 'border-box';
    style.inset = 'auto';
    style.transformOrigin = '0 0';
    style.transform = view.scale === 1 ? '' : `scale(${1 / view.scale})`;
    style.maxWidth = `${view.width * view.scale}px`;
    style.maxHeight = `${view.height * view.scale}px`;
    const box = this.dialog.getBoundingClientRect();
    style.left = `${view.offsetLeft + Math.max(0, (view.width - box.width) / 2)}px`;
    style.top = `${view.offsetTop + Math.max(0, (view.height - box.height) / 2)}px`;
  }

  answer(id) {
    if (!this.request) return;
    this.request = null;
    window.visualViewport?.removeEventListener('resize', this.replace);
    window.visualViewport?.removeEventListener('scroll', this.replace);
    this.dialog.close();
    if (this.returnFocus?.isConnected) this.returnFocus.focus();
    this.onAnswer(id);
  }
}
