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
    row.children[request.defaultIndex]?.focus();
  }

  answer(id) {
    if (!this.request) return;
    this.request = null;
    this.dialog.close();
    if (this.returnFocus?.isConnected) this.returnFocus.focus();
    this.onAnswer(id);
  }
}
