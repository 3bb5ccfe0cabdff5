// The data loader. The page fetches the game's data files itself and writes each into the game's
// working folder as its bytes arrive: those the start-up opens at once, beside the code, and
// the rest once the first picture is up (service-worker.js starts both), so that the first
// picture waits for as little download as possible. A file the game opens before it has arrived
// makes the game wait for it (web/platform.cpp asks frontlineDataFileOnItsWay, then waits on
// frontlineDataFileArrival, in emscripten-module.js), and is fetched at once if it was not on its
// way yet; a music file is opened as soon as its first part is there and played as it arrives
// (web/music_feed.cpp: frontlineDataFileStored, frontlineDataFileMore).
//
// A fetch that brings no byte for STALL_SECONDS (a stalled connection, a captive portal that
// never answers) is given up like a failed one; a slow download that keeps moving is never cut.
// Failed fetches are tried again a few times (the bytes already written are not written
// twice); a file that cannot be had, or that cannot be written into the game's folder, is left
// out and the game says it is missing when it opens it, as it would on a desktop.
//
// The game's folder is emscripten's FS, a global of its glue (frontline.js).
import { SITE, statusBox } from "./page.js";

var STALL_SECONDS = 8;
var TRIES = 6;
export const loading = { done: 0, total: SITE.wasmSize, files: {}, runtimeReady: false, later: null };
SITE.dataFiles.forEach(function (file) {
  if (file.startUp) loading.total += file.size;
  // received: bytes that came, over every try; stored: those written into the game's folder;
  // early: those that came before that folder existed; out: the file being written there;
  // more: who waits for more bytes; stop: ends the try under way.
  var entry = loading.files[file.name] = {
    file: file, state: "waiting", received: 0, stored: 0, early: [], out: null, more: [], stop: null,
  };
  entry.arrival = new Promise(function (resolve) { entry.arrived = resolve; });
});

function showProgress(bytes) {
  loading.done += bytes;
  document.getElementById("progress").value = Math.min(1, loading.done / loading.total);
}

// The body of RESPONSE, counting its bytes into the progress bar while it loads before the
// first picture.
export function countedBody(response) {
  if (!response.body || !window.ReadableStream) return response;
  var reader = response.body.getReader();
  var counted = new ReadableStream({
    pull: function (controller) {
      return reader.read().then(function (chunk) {
        if (chunk.done) return controller.close();
        if (!statusBox.hidden) showProgress(chunk.value.length);
        controller.enqueue(chunk.value);
      });
    },
  });
  return new Response(counted, { status: response.status, headers: response.headers });
}

export function settled(entry) {
  return entry.state === "arrived" || entry.state === "missing";
}

function wakeWaiters(entry) {
  var waiting = entry.more;
  entry.more = [];
  waiting.forEach(function (wake) { wake(); });
}

// Gives up ENTRY: it is named missing when the game opens it (a part already written is
// removed, while a stream that has it open keeps reading what it has).
function leaveOut(entry, why) {
  console.warn("frontline: could not get data/" + entry.file.name + ": " + why);
  entry.state = "missing";
  entry.early = [];
  if (entry.stop) entry.stop();
  if (loading.runtimeReady) {
    try {
      if (entry.out) FS.close(entry.out);
      if (entry.out || FS.analyzePath("/" + entry.file.name).exists) FS.unlink("/" + entry.file.name);
    } catch (error) { /* nothing of it left to remove */ }
  }
  entry.out = null;
  wakeWaiters(entry);
  entry.arrived();
}

// Writes BYTES at the end of ENTRY's file in the game's folder, or keeps them until that
// folder exists; false when the file cannot be written (it is then left out).
function store(entry, bytes) {
  if (!loading.runtimeReady) {
    entry.early.push(bytes);
    return true;
  }
  try {
    if (!entry.out) entry.out = FS.open("/" + entry.file.name, "w");
    FS.write(entry.out, bytes, 0, bytes.length);
    entry.stored += bytes.length;
  } catch (error) {
    leaveOut(entry, "cannot write it into the game's folder: " + (error.message || error));
    return false;
  }
  wakeWaiters(entry);
  return true;
}

// The game's folder exists: the bytes that came before it go in, and files that came whole
// are there for the game.
export function storeEarlyBytes(entry) {
  var early = entry.early;
  entry.early = [];
  for (var i = 0; i < early.length; i++) {
    if (!store(entry, early[i])) return;
  }
  if (entry.state === "arrived") finish(entry);
}

function finish(entry) {
  if (loading.runtimeReady) {
    try {
      if (!entry.out) entry.out = FS.open("/" + entry.file.name, "w");
      FS.close(entry.out);
    } catch (error) {
      leaveOut(entry, "cannot write it into the game's folder: " + (error.message || error));
      return;
    }
    entry.out = null;
    wakeWaiters(entry);
    entry.arrived();
  }
}

// One try at ENTRY: resolves to "arrived" or "missing" (the site does not have it), or rejects
// on a failure, a stall among them. Bytes that earlier tries brought are skipped.
function fetchOnce(entry) {
  var controller = window.AbortController ? new AbortController() : null;
  var silence = null;
  var stalled = false;
  function heard() {
    clearTimeout(silence);
    if (controller) {
      silence = setTimeout(function () {
        stalled = true;
        controller.abort();
      }, STALL_SECONDS * 1000);
    }
  }
  entry.stop = function () { if (controller) controller.abort(); };
  heard();
  var skip = entry.received;
  return fetch("data/" + entry.file.name, controller ? { signal: controller.signal } : {}).then(function (response) {
    if (response.status === 404) return "missing";
    if (!response.ok) throw new Error("HTTP " + response.status);
    var reader = countedBody(response).body.getReader();
    function next() {
      heard();
      return reader.read().then(function (chunk) {
        if (chunk.done) return "arrived";
        if (settled(entry)) return entry.state;
        var bytes = chunk.value;
        if (skip > 0) {
          var over = Math.min(skip, bytes.length);
          skip -= over;
          bytes = bytes.subarray(over);
        }
        if (bytes.length > 0) {
          entry.received += bytes.length;
          if (!store(entry, bytes)) return "missing";
        }
        return next();
      });
    }
    return next();
  }).then(function (result) {
    clearTimeout(silence);
    return result;
  }, function (error) {
    clearTimeout(silence);
    throw stalled ? new Error("nothing came for " + STALL_SECONDS + " s") : error;
  });
}

export function fetchDataFile(entry) {
  if (entry.state !== "waiting") return entry.arrival;
  entry.state = "fetching";
  var tries = 0;
  function attempt() {
    return fetchOnce(entry).then(function (result) {
      if (settled(entry)) return;
      if (result === "missing") {
        if (entry.received > 0) {
          leaveOut(entry, "gone from the site");
          return;
        }
        entry.state = "missing";
        wakeWaiters(entry);
        entry.arrived();
        return;
      }
      entry.state = "arrived";
      finish(entry);
    }, function (error) {
      if (settled(entry)) return;
      if (++tries >= TRIES) {
        leaveOut(entry, error.message);
        return;
      }
      console.warn("frontline: data/" + entry.file.name + ": " + error.message + "; trying again");
      return new Promise(function (resolve) { setTimeout(resolve, 500 * tries); }).then(attempt);
    });
  }
  attempt();
  return entry.arrival;
}

// The rest of the data files, a few at a time, in the build's order.
export function fetchTheRest() {
  if (loading.later) return loading.later;
  var queue = SITE.dataFiles.filter(function (file) { return !file.startUp; });
  function next() {
    var file = queue.shift();
    return file ? fetchDataFile(loading.files[file.name]).then(next) : Promise.resolve();
  }
  loading.later = Promise.all([next(), next(), next()]);
  return loading.later;
}

export function dataFileEntry(path) {
  var name = String(path).replace(/^(\.?\/)+/, "");
  return Object.prototype.hasOwnProperty.call(loading.files, name) ? loading.files[name] : null;
}
