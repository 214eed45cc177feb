// The focused field kept in sight when what the screen shows grows smaller
// (an on-screen keyboard opening over the page, a browser window made
// lower): the page scrolled by the least that shows the field again.
export class FocusInSight {
  // isField: whether an element is one of the window's fields.
  constructor(isField) {
    this.isField = isField;
    const check = () => this.check();
    window.visualViewport?.addEventListener('resize', check);
    window.addEventListener('resize', check);
  }

  check() {
    const field = document.activeElement;
    if (!field || !this.isField(field)) return;
    const view = window.visualViewport;
    const left = view ? view.offsetLeft : 0, top = view ? view.offsetTop : 0;
    const width = view ? view.width : document.documentElement.clientWidth;
    const height = view ? view.height : document.documentElement.clientHeight;
    const box = field.getBoundingClientRect();
    const inSight = box.left >= left - 0.5 && box.top >= top - 0.5 &&
                    box.right <= left + width + 0.5 && box.bottom <= top + height + 0.5;
    if (!inSight) field.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }
}
