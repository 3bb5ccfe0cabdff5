// Frontline's service worker: it keeps one whole build of the site, so that a second visit starts
// without downloading and plays with the network off.
//
// web/make-site.mjs writes into BUILD the build's id and every file of the site with its SHA-256.
// Installing fills a cache named after the build, file by file, each checked against its hash
// (a file that the server has meanwhile replaced with another build's fails the check and with
// it the install, which the browser tries again later): a cache holds one complete build or is
// deleted. Only once it is complete does this worker activate, and then it deletes every other
// build's cache. Pages are answered from the active build's cache, and from the network for
// anything it lacks.
//
// A page that a worker of an older build controls keeps that build to the end. A newer build waits
// until no page uses the older one, or until a page that is the site's only one asks it to take
// over before it loads the game (and then reloads).
const BUILD = /*build*/null;
const CACHE = `frontline-${BUILD.id}`;

async function keepBuild() {
  const cache = await caches.open(CACHE);
  try {
    for (const file of BUILD.files) {
      const response = await fetch(new Request(file.url, { cache: "no-cache", integrity: file.integrity }));
      if (!response.ok) throw new Error(`${file.url}: ${response.status}`);
      await cache.put(file.url, response);
    }
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

self.addEventListener("install", event => event.waitUntil(keepBuild()));

self.addEventListener("activate", event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("frontline-") && name !== CACHE) await caches.delete(name);
    }
  })());
});

// A page about to load the game asks a waiting worker to take over; it does unless another page
// of the site is open, which may still be loading files of the older build.
self.addEventListener("message", event => {
  if (event.data !== "take over") return;
  event.waitUntil((async () => {
    const pages = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
    if (pages.length <= 1) await self.skipWaiting();
  })());
});

self.addEventListener("fetch", event => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page itself is kept under the folder's address ("./").
    const path = request.url.slice(self.registration.scope.length).split(/[?#]/)[0];
    const key = path === "" || path === "index.html" ? "./" : request;
    return (await cache.match(key, { ignoreSearch: true })) ?? fetch(request);
  })());
});
