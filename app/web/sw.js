// The page's offline copy. The game's big files carry their content in their names, so a kept
// answer for one never goes stale: they are served from the cache first, and the network is asked
// only for what is not kept. The page itself (and the manifest) comes from the network first, so
// a new build is picked up when one is reachable; a new build is a new cache, and the old ones go.
'use strict';
const kCache = 'snooze-siege-@BUILD@';
const kKept = @KEPT_FILES@;           // content-named: never change under their name
const kPage = ['./', 'index.html', 'manifest.webmanifest'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kKept.concat(kPage))).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('snooze-siege') && n !== kCache)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

function keep(request, response) {
  if (response.ok) {
    const copy = response.clone();
    caches.open(kCache).then((cache) => cache.put(request, copy));
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const name = url.pathname.split('/').pop();
  if (kKept.includes(name)) {
    event.respondWith(caches.match(request, { ignoreSearch: true })
      .then((kept) => kept || fetch(request).then((response) => keep(request, response))));
    return;
  }
  event.respondWith(fetch(request)
    .then((response) => keep(request, response))
    .catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
