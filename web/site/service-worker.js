// The page offline: the site's files kept by the browser after the first
// visit. Each visit takes the files from the server when it answers, and
// keeps them; with no network the kept ones are used. A new build (a new
// identity below, made when the site is built) is installed at the next
// visit, and the page tells the reader.
'use strict';

const build = '@ORRERY_BUILD@';
const cacheName = `orrery-${build}`;
const siteFiles = [@ORRERY_SITE_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(siteFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('orrery-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The server first, so that a new build is taken as soon as it is served;
// the kept file when the server does not answer. A browser that cannot keep
// a file (its storage full) still shows the server's.
async function answer(event) {
  const { request } = event;
  let response;
  try {
    response = await fetch(request);
  } catch (error) {
    const kept = await caches.match(request, { ignoreSearch: true, cacheName }) ||
      (request.mode === 'navigate' ? await caches.match('./', { cacheName }) : undefined);
    if (kept) return kept;
    throw error;
  }
  if (response.ok) {
    const copy = response.clone();
    event.waitUntil(caches.open(cacheName).then((cache) => cache.put(request, copy))
      .catch((error) => console.warn('the page could not keep a file for offline visits:', error)));
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(event));
});
