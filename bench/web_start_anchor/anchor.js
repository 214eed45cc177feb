// Ready as the page is ready: its window's controls in place, the plot painted blank.
const canvas = document.getElementById('pb_kurve');
canvas.getContext('2d').fillRect(0, 0, 0, 0);
document.getElementById('bberechnungen').focus();
document.documentElement.dataset.ready = 'true';
