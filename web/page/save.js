// Saving the list and the plot as the desktop does: the layer's save in
// steps (what next? a dialog, a piece to write, the progress, a report),
// each taken here with the browser's means: its file picker where it has
// one, else a download whose type a small dialog asks. A piece is written
// and awaited before the next is asked for, so that ten million rows never
// need their whole text in memory and the page stays responsive. A
// picker's writable stream writes into a swap file that takes the old
// file's place only on close(); a cancel or failure aborts it, and the old
// file stays as it was.
const kYieldEvery = 12;  // milliseconds of formatting before the page may paint
const kMime = { csv: 'text/csv', txt: 'text/plain', png: 'image/png', svg: 'image/svg+xml' };

const pause = () => new Promise((resolve) => setTimeout(resolve, 0));

export class Saver {
  constructor(app) {
    this.app = app;
    this.flow = null;
    this.progress = document.getElementById('saving');
    this.progress.querySelector('.saving-text').textContent = app.info.savingText;
    this.bar = this.progress.querySelector('progress');
    this.cancel = this.progress.querySelector('.saving-cancel');
    this.cancel.textContent = app.info.cancelText;
    this.cancel.addEventListener('click', () => this.flow?.cancel());
    this.progress.addEventListener('cancel', (e) => {
      e.preventDefault();
      this.flow?.cancel();
    });
  }

  // "Tabelle speichern…" and Ctrl+S; "Bild speichern…". One save at a time.
  saveTable() { return this.run(() => this.app.model.saveTable(this.app.lineEnd), this.app.info.saveTableText); }
  savePicture() { return this.run(() => this.app.model.savePicture(), this.app.info.savePictureText); }

  // One of the types' places, from a small dialog titled as the menu entry
  // that opened it, with their names, the one at offered focused (Enter
  // takes it); -1 for "Abbrechen".
  chooseType(types, offered, entryText) {
    const dialog = document.getElementById('save-type');
    const row = dialog.querySelector('.save-type-buttons');
    row.textContent = '';
    return new Promise((resolve) => {
      const done = (type) => {
        dialog.close();
        resolve(type);
      };
      types.forEach((type, i) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = `${type.label} (.${type.extension})`;
        button.addEventListener('click', () => done(i));
        row.append(button);
      });
      const cancel = document.createElement('button');
      cancel.type = 'button';
      cancel.textContent = this.app.info.cancelText;
      cancel.addEventListener('click', () => done(-1));
      row.append(cancel);
      dialog.oncancel = (e) => {
        e.preventDefault();
        done(-1);
      };
      dialog.querySelector('.save-type-title').textContent = entryText.replace('\u2026', '');
      dialog.showModal();
      row.children[offered]?.focus();
    });
  }

  download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
  }

  // The save dialog's step: a picker's file, or a download's type.
  async ask(step, entryText) {
    const flow = this.flow;
    if (typeof window.showSaveFilePicker !== 'function') {
      const type = await this.chooseType(step.types, step.type, entryText);
      if (type < 0) flow.cancel();
      else flow.chosenType(type);
      return;
    }
    // The picker selects its first type: the one the layer offers comes first.
    const offered = [step.types[step.type], ...step.types.filter((_, i) => i !== step.type)];
    const types = offered.map((t) => ({ description: t.label, accept: { [kMime[t.extension]]: [`.${t.extension}`] } }));
    try {
      this.handle = await window.showSaveFilePicker({ suggestedName: step.suggestedName, types });
    } catch (e) {
      if (e.name !== 'AbortError') throw e;
      flow.cancel();
      return;
    }
    // The picker tells no type: the name's extension decides, else the type offered.
    flow.chosen(this.handle.name, step.type);
  }

  // The list stays as it is while it is saved: the progress dialog is
  // modal from the first piece on and shows itself when the layer says so.
  async open(step) {
    if (this.handle) {
      // A name picked without its type's extension gets it, as on the
      // desktop; a browser that cannot rename the picked file keeps its name.
      if (step.name !== this.handle.name && typeof this.handle.move === 'function') await this.handle.move(step.name);
      this.writable = await this.handle.createWritable();
    } else {
      this.parts = [];
    }
    this.progress.classList.remove('shown');
    this.bar.value = 0;
    this.progress.showModal();
    this.watchProgress();
  }

  // A write that is awaited long still opens the progress after half a second.
  watchProgress(after = this.app.info.progressAfter) {
    this.watch = setTimeout(() => {
      if (!this.flow) return;
      if (this.flow.progressDue()) this.showProgress(this.flow.doneSoFar());
      else if (!this.progress.classList.contains('shown')) this.watchProgress(50);
    }, after);
  }

  showProgress(done) {
    this.progress.classList.add('shown');
    this.bar.value = done;
  }

  closeProgress() {
    clearTimeout(this.watch);
    if (this.progress.open) this.progress.close();
  }

  // One step of the layer's, taken.
  async take(step, entryText) {
    const flow = this.flow;
    switch (step.kind) {
      case 'ask': return this.ask(step, entryText);
      case 'render': {
        const blob = await this.app.plot.png(step.scale);
        flow.rendered(new Uint8Array(await blob.arrayBuffer()));
        return undefined;
      }
      case 'open': await this.open(step); break;
      case 'write': {
        const piece = step.piece.slice();  // out of the module's memory before it moves on
        if (this.writable) await this.writable.write(piece);
        else this.parts.push(piece);
        if (performance.now() - this.since > kYieldEvery) {
          await pause();
          this.since = performance.now();
        }
        break;
      }
      case 'progress': this.showProgress(step.done); break;
      case 'commit':
        if (this.writable) await this.writable.close();
        else this.download(new Blob(this.parts, { type: kMime[step.extension] }), step.name);
        this.writable = this.parts = null;
        break;
      case 'abandon':
        if (this.writable) await this.writable.abort().catch(() => {});
        this.writable = this.parts = null;
        break;
      case 'closeProgress': this.closeProgress(); break;
      case 'report':
        this.closeProgress();
        if (step.report) this.app.show({ report: step.report });
        return undefined;
      default: return undefined;
    }
    flow.done();
    return undefined;
  }

  async run(makeFlow, entryText) {
    if (this.flow) return;
    this.flow = makeFlow();
    this.handle = this.writable = this.parts = null;
    this.since = performance.now();
    try {
      for (let step = this.flow.step(); step.kind !== 'finished'; step = this.flow.step()) {
        try {
          await this.take(step, entryText);
        } catch (e) {
          this.flow.failed(String(e?.message ?? e));
        }
      }
    } finally {
      this.closeProgress();
      this.flow.delete();
      this.flow = null;
    }
  }
}
