// The list as a link: "Link kopieren" puts the page's address with the
// list in its fragment on the clipboard, and a page opened at such an
// address starts with that list. The fragment is read once and then taken
// from the address, so a reload starts empty; nothing else keeps the list.
// The fragment's text goes only to the layer, and what the page says of it
// only into textContent.

// The layer reads at most 64 KB of a fragment; a byte beyond tells it that
// there was more.
const kMostRead = 64 * 1024 + 1;

export class Link {
  constructor(app) {
    this.app = app;
    // One line beside the window that says what a link left out, or where
    // the copied link went.
    this.line = document.createElement('p');
    this.line.id = 'link-status';
    this.line.setAttribute('role', 'status');
    this.line.hidden = true;
    this.text = document.createElement('span');
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'link-status-close';
    close.textContent = '×';
    close.setAttribute('aria-label', 'Hinweis schließen');
    close.addEventListener('click', () => this.say(''));
    this.line.append(this.text, close);
    document.body.append(this.line);
  }

  say(text, extra = null) {
    this.text.textContent = text;
    if (extra) this.text.append(extra);
    this.line.hidden = text === '';
  }

  // The list of the address's fragment, if it holds one.
  restore() {
    const hash = location.hash;
    if (hash.length <= 1) return;
    // The address without it, before anything else: whatever the list
    // does, a reload starts empty.
    history.replaceState(history.state, '', location.pathname + location.search);
    const start = performance.now();
    const outcome = this.app.model.restoreLink(hash.slice(1, 1 + kMostRead));
    this.app.show({ ...outcome, report: null });
    // For the benchmark: the clicks again and the list shown.
    performance.measure('kb-link-restore', { start, end: performance.now() });
    this.say(outcome.leftOut);
  }

  // "Link kopieren".
  async copy() {
    const result = this.app.model.linkText();
    if (result.report) {
      this.app.show({ report: result.report });
      return;
    }
    const url = `${location.origin}${location.pathname}${location.search}#${result.text}`;
    try {
      if (!navigator.clipboard) throw new Error('no clipboard');
      await navigator.clipboard.writeText(url);
      this.say('Der Link zur Liste ist in der Zwischenablage.');
    } catch {
      // No clipboard for the page (an insecure address, or refused): the
      // link to copy by hand, selected.
      const field = document.createElement('input');
      field.type = 'text';
      field.readOnly = true;
      field.value = url;
      field.setAttribute('aria-label', 'Link zur Liste');
      this.say('Der Link ließ sich nicht in die Zwischenablage legen; hier zum Kopieren: ', field);
      field.focus();
      field.select();
    }
  }
}
