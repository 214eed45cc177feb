// Saving the list and the plot as the desktop does: through the browser's
// file picker where it has one (the file's type chosen there), else as a
// download. The list's file comes from the layer a piece at a time: a piece
// written and awaited before the next is asked for, so that ten million
// rows never need their whole text in memory and the page stays
// responsive. A picker's writable stream writes into a swap file that takes
// the old file's place only on close(); a cancel or failure aborts it, and
// the old file stays as it was.
const kYieldEvery = 12;  // milliseconds of formatting before the page may paint

const pause = () => new Promise((resolve) => setTimeout(resolve, 0));

export class Saver {
  constructor(app) {
    this.app = app;
    this.progress = document.getElementById('saving');
    this.progress.querySelector('.saving-text').textContent = app.info.savingText;
    this.cancel = this.progress.querySelector('.saving-cancel');
    this.cancel.textContent = app.info.cancelText;
    this.cancel.addEventListener('click', () => { this.cancelled = true; });
    this.progress.addEventListener('cancel', (e) => {
      e.preventDefault();
      this.cancelled = true;
    });
  }

  lineEnd() { return navigator.platform.startsWith('Win') ? '\r\n' : '\n'; }

  // The picker's types for a list of the layer's file types.
  pickerTypes(types, mime) {
    return types.map((t) => ({ description: t.label, accept: { [mime[t.extension]]: [`.${t.extension}`] } }));
  }

  // A file handle from the picker, null without one, undefined when the user cancelled.
  async pick(suggestedName, types, mime) {
    if (typeof window.showSaveFilePicker !== 'function') return null;
    try {
      return await window.showSaveFilePicker({ suggestedName, types: this.pickerTypes(types, mime) });
    } catch (e) {
      if (e.name === 'AbortError') return undefined;
      throw e;
    }
  }

  // One of the types, from a small dialog titled as the menu entry that
  // opened it, with their names; null for "Abbrechen".
  chooseType(types, entryText) {
    const dialog = document.getElementById('save-type');
    const row = dialog.querySelector('.save-type-buttons');
    row.textContent = '';
    return new Promise((resolve) => {
      const done = (type) => {
        dialog.close();
        resolve(type);
      };
      for (const type of types) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = `${type.label} (.${type.extension})`;
        button.addEventListener('click', () => done(type));
        row.append(button);
      }
      const cancel = document.createElement('button');
      cancel.type = 'button';
      cancel.textContent = this.app.info.cancelText;
      cancel.addEventListener('click', () => done(null));
      row.append(cancel);
      dialog.oncancel = (e) => {
        e.preventDefault();
        done(null);
      };
      dialog.querySelector('.save-type-title').textContent = entryText.replace('\u2026', '');
      dialog.showModal();
      row.firstElementChild.focus();
    });
  }

  download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
  }

  // A failure reported as the desktop reports one: the layer's error report.
  failed(name, error) {
    this.app.show(this.app.model.report(`Cannot save "${name}": ${error?.message ?? error}`));
  }

  // "Tabelle speichern…" and Ctrl+S. An empty list saves nothing.
  async saveTable() {
    const model = this.app.model;
    if (model.entryCount() === 0 || this.busy) return;
    const mime = { csv: 'text/csv', txt: 'text/plain' };
    let handle, name = `Wertetabelle.${this.app.info.tableTypes[0].extension}`;
    try {
      handle = await this.pick(name, this.app.info.tableTypes, mime);
    } catch (e) {
      this.failed(name, e);
      return;
    }
    if (handle === undefined) return;
    if (handle) {
      name = handle.name;
    } else {
      // A download: its type asked here, as a picker would.
      const type = await this.chooseType(this.app.info.tableTypes, this.app.info.saveTableText);
      if (!type) return;
      name = `Wertetabelle.${type.extension}`;
    }
    const csv = !name.toLowerCase().endsWith('.txt');
    // The list stays as it is while it is saved: the progress dialog is
    // modal at once and shows itself after half a second.
    this.busy = true;
    this.cancelled = false;
    this.progress.classList.remove('shown');
    this.progress.showModal();
    const shown = setTimeout(() => this.progress.classList.add('shown'), this.app.info.progressAfter);
    const bar = this.progress.querySelector('progress');
    bar.value = 0;
    const pieces = model.pieces(csv, csv ? '\r\n' : this.lineEnd());
    let writable = null;
    const parts = [];
    try {
      if (handle) writable = await handle.createWritable();
      let since = performance.now();
      for (;;) {
        if (this.cancelled) throw new DOMException('cancelled', 'AbortError');
        const next = pieces.next();
        if (next.error) throw new Error(next.error);
        if (next.piece === null) break;
        if (writable) await writable.write(next.piece);
        else parts.push(next.piece);
        bar.value = next.done;
        if (performance.now() - since > kYieldEvery) {
          await pause();
          since = performance.now();
        }
      }
      if (writable) await writable.close();
      else this.download(new Blob(parts, { type: csv ? mime.csv : mime.txt }), name);
    } catch (e) {
      if (writable) await writable.abort().catch(() => {});
      if (!this.cancelled) this.failed(name, e);
    } finally {
      pieces.delete();
      clearTimeout(shown);
      this.progress.close();
      this.busy = false;
    }
  }

  // "Bild speichern…": a PNG at twice the plot's size, or the layer's SVG.
  async savePicture() {
    const mime = { png: 'image/png', svg: 'image/svg+xml' };
    let handle, name = `Kurve.${this.app.info.pictureTypes[0].extension}`;
    try {
      handle = await this.pick(name, this.app.info.pictureTypes, mime);
    } catch (e) {
      this.failed(name, e);
      return;
    }
    if (handle === undefined) return;
    if (handle) {
      name = handle.name;
    } else {
      // A download: its type asked here, as a picker would.
      const type = await this.chooseType(this.app.info.pictureTypes, this.app.info.savePictureText);
      if (!type) return;
      name = `Kurve.${type.extension}`;
    }
    const svg = name.toLowerCase().endsWith('.svg');
    let writable = null;
    try {
      const blob = svg ? new Blob([this.app.model.plotSvg()], { type: mime.svg }) : await this.app.plot.png(2);
      if (!handle) {
        this.download(blob, name);
        return;
      }
      writable = await handle.createWritable();
      await writable.write(blob);
      await writable.close();
    } catch (e) {
      if (writable) await writable.abort().catch(() => {});
      this.failed(name, e);
    }
  }
}
