// The page's service worker: every file of the build kept under a cache
// named by the build's hash, so that the page starts and computes without a
// network once it was loaded. A new build's worker waits until no page of
// the old one is open: it takes over at the next start, never in the middle
// of a session.
const kCache = 'kurvenblick-@BUILD_HASH@';
const kFiles = @BUILD_FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((n) => n.startsWith('kurvenblick-') && n !== kCache).map((n) => caches.delete(n)))));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(kCache).then(async (cache) => {
    const url = new URL(event.request.url);
    const kept = await cache.match(url.pathname.endsWith('/') ? new URL('index.html', url) : event.request);
    return kept ?? fetch(event.request);
  }));
});
