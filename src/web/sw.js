// The service worker: keeps this version's files so that the game starts with no network.
// Each version has its own cache, filled whole at install (from the browser's HTTP cache
// where the page has just fetched a file); once it takes over, the caches
// of older versions are deleted. Requests are answered from the cache first.
'use strict';
var VERSION = /*VERSION*/ 'dev' /*END*/;
var FILES = /*FILES*/[] /*END*/;
var CACHE = 'keystrike-' + VERSION;

self.addEventListener('install', function(event) {
    event.waitUntil(caches.open(CACHE)
                        .then(function(cache) {
                            return Promise.all(FILES.map(function(f) {
                                // A name with the hash of its content never changes its
                                // bytes: the copy the page has just fetched, in the HTTP
                                // cache, is the right one, so nothing is downloaded twice.
                                // The others (the page, its script, the manifest, the icons)
                                // are revalidated, so a version never mixes files.
                                var hashed = /\.[0-9a-f]{12}\.[a-z]+$/.test(f);
                                return cache.add(new Request(f, {cache: hashed ? 'default' : 'no-cache'}));
                            }));
                        })
                        .then(function() {
                            return self.skipWaiting();
                        }));
});

self.addEventListener('activate', function(event) {
    event.waitUntil(caches.keys()
                        .then(function(keys) {
                            return Promise.all(keys.filter(function(k) {
                                                       return k.indexOf('keystrike-') === 0 &&
                                                           k !== CACHE;
                                                   })
                                                   .map(function(k) {
                                                       return caches.delete(k);
                                                   }));
                        })
                        .then(function() {
                            return self.clients.claim();
                        }));
});

self.addEventListener('fetch', function(event) {
    var request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    var navigation = request.mode === 'navigate';
    event.respondWith(caches.open(CACHE).then(function(cache) {
        // The page's address may carry options (?arg=...): it is the same page.
        var key = navigation ? new URL('./', self.location).href : request;
        return cache.match(key, {ignoreSearch: navigation}).then(function(hit) {
            return hit || fetch(request);
        });
    }));
});
