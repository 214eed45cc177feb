// "Drucken…", Ctrl+P and the browser's own print: the worksheet as the
// layer lays it out, one SVG of the layer's per sheet, in a part of the
// page that only print shows (the window is hidden there), so that paper
// and "save as PDF" get the worksheet and not the screen.
const kDpi = 96;  // an SVG unit is a CSS pixel

export class Printer {
  constructor(app) {
    this.app = app;
    this.sheet = document.createElement('div');
    this.sheet.id = 'worksheet';
    this.sheet.setAttribute('aria-hidden', 'true');
    document.body.append(this.sheet);
    // The browser's own print, from its menu, prints the worksheet too, of
    // the list as it is then; "Drucken…" has just laid it out.
    this.printing = false;
    addEventListener('beforeprint', () => {
      if (!this.printing) this.layOut();
    });
  }

  // The paper the browser's language suggests: Letter in North America, else A4.
  // A language tag Intl cannot read (empty, malformed) gives A4.
  paper() {
    let region;
    try {
      region = new Intl.Locale(navigator.language).maximize().region;
    } catch {
      return 'A4';
    }
    return region === 'US' || region === 'CA' ? 'Letter' : 'A4';
  }

  // The worksheet's pages in the sheet; false where there is nothing to
  // print, or the layer refused the list (its report shown).
  layOut() {
    this.clear();
    const font = this.app.core.worksheetFont(kDpi);
    const family = `${this.app.info.fontFamily}, 'Liberation Sans', sans-serif`;
    const context = new OffscreenCanvas(1, 1).getContext('2d');
    const heightOf = (pixels) => {
      context.font = `${pixels}px ${family}`;
      const m = context.measureText('Hg');
      return m.fontBoundingBoxAscent + m.fontBoundingBoxDescent;
    };
    const em = heightOf(font.pixels), smallHeight = heightOf(font.smallPixels);
    // The context is the worksheet's own: its font stays set between texts.
    // Each text is measured once (the tables' texts repeat, the columns'
    // and the pages' heads); measuring is most of the layout's time.
    context.font = `${font.smallPixels}px ${family}`;
    const widths = new Map();
    const measure = (text) => {
      let width = widths.get(text);
      if (width === undefined) widths.set(text, (width = context.measureText(text).width));
      return width;
    };
    const paper = this.paper();
    const result = this.app.model.worksheet(paper, kDpi, em, smallHeight, measure);
    if (result.report) {
      this.app.show({ report: result.report });
      return false;
    }
    if (result.pages.length === 0) return false;
    const parser = new DOMParser();
    for (const svg of result.pages) {
      const page = document.createElement('section');
      page.className = `worksheet-page ${paper.toLowerCase()}`;
      // The parsed SVG itself, moved into the page (no copy of it made).
      page.append(parser.parseFromString(svg, 'image/svg+xml').documentElement);
      this.sheet.append(page);
    }
    document.body.classList.add('worksheet');
    return true;
  }

  clear() {
    this.sheet.textContent = '';
    document.body.classList.remove('worksheet');
  }

  // "Drucken…" and Ctrl+P.
  print() {
    if (!this.layOut()) return;
    this.printing = true;
    try {
      print();
    } finally {
      this.printing = false;
    }
  }
}
