// The page's offline copy: every answer for the game's own files is kept, and when the network is
// not there the kept one is used, so a phone that opened the game once can play it without a
// connection. The network comes first, so a new build is picked up as soon as it is reachable.
'use strict';
const kCache = 'snooze-siege';
const kFiles = ['./', 'index.html', 'snooze-siege.js', 'snooze-siege.wasm', 'snooze-siege.data'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(kCache).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
