// The page's service worker: the game's files of one build, kept for offline play. The build
// writes this file with its version (a hash of every file it lists) and that list; a new build
// is a new sw.js, which the browser finds at the next visit online.
//
// One cache per build: a new build's files are all fetched afresh (past the HTTP cache) into a
// cache of their own before it takes over, and the page is only ever answered from the cache of
// the build in charge, so it never mixes one build's program with another's data. Once the new
// build is in charge, the old cache goes.
'use strict';

const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kCache = 'bluelight-' + kVersion;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // All or nothing: a file that fails leaves this build uninstalled, the old one in charge.
    await Promise.all(kFiles.map(async (file) => {
      const response = await fetch(new Request(file, { cache: 'reload' }));
      if (!response.ok) throw new Error(file + ': ' + response.status);
      await cache.put(file, response);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('bluelight-') && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The game's own files from this build's cache (the page itself for its folder's address);
// anything else from the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let file = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length)
                                                     : null;
  if (file === '') file = 'index.html';
  if (file === null || !kFiles.includes(file)) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const kept = await cache.match(file);
    return kept || fetch(request);
  })());
});
