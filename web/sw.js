// Keeps the whole site in the browser's cache so the game starts and plays offline after the
// first visit. The site build stamps VERSION (a hash of every file listed) and FILES; a new
// build is a new cache, and the old one is dropped once the new one is complete.
const VERSION = "__VELKAR_VERSION__";
const FILES = __VELKAR_FILES__;
const CACHE = "velkar-" + VERSION;

self.addEventListener("install", (event) => {
  // Every file or none: a cache missing the wasm or the content package could not start.
  event.waitUntil(
    caches.open(CACHE).then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" }))))
          .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
        .then((names) => Promise.all(names.filter((name) => name.startsWith("velkar-") && name !== CACHE)
                                          .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// The cache first (the files of one build never change under its version), the network for
// anything else. The query string carries the game's options, not a different file.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.open(CACHE)
        .then((cache) => cache.match(event.request, { ignoreSearch: true }))
        .then((hit) => hit || fetch(event.request)));
});
