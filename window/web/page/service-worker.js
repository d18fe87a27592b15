// Keeps the page working offline once it has been loaded: every file of the
// page is cached when the worker installs, and each request goes to the
// network first (so a new version is seen as soon as it is served) and to
// the cache when the network fails.

const cacheName = 'pelmor-page';
const files = [
  './', 'index.html', 'pelmor.css', 'page.js', 'pelmor.js', 'pelmor.wasm', 'manifest.webmanifest',
  'icon.svg', 'icon-48.png', 'icon-192.png', 'icon-256.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    fetch(event.request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(cacheName).then((cache) => cache.put(event.request, copy));
        }
        return response;
      })
      .catch(() => caches.match(event.request, {ignoreSearch: true}).then((cached) => cached || Response.error())),
  );
});
