// A page opened from a file cannot load its modules nor its WebAssembly
// (browsers allow neither from file://): say so, as a plain script, which
// does load from a file.
if (location.protocol === 'file:') {
  document.addEventListener('DOMContentLoaded', () => {
    document.getElementById('no-start').hidden = false;
  });
}
