// The game's module, as emscripten's glue (frontline.js, loaded after this script) reads it from
// the page: the canvas, the code's download, the game's folder ready for the data files that came
// early, the calls the game makes on the page (web/platform.cpp and web/music_feed.cpp: the data
// files' waits, the first picture, the end) and how the page learns that the game has stopped.
// The glue finds it as the page's global Module, and calls into the code through it (touch.js
// asks it for SDL's audio); Asyncify is the glue's global too.
import { canvas, statusBox } from "./page.js";
import { loading, countedBody, storeEarlyBytes, settled, fetchDataFile, dataFileEntry } from "./data-loader.js";
import { ready, firstPictureDrawn } from "./service-worker.js";
import { COULD_NOT_START, showEnded, gameReturned, gameFailed, noteFirstPicture, gameAborted } from "./game-end.js";

export const Module = {
  canvas: canvas,
  setStatus: function (text) {
    if (text && !statusBox.hidden) document.getElementById("status-text").textContent = text;
  },
  // The code, fetched with its bytes counted into the progress bar and compiled while it
  // downloads.
  instantiateWasm: function (imports, receiveInstance) {
    ready.then(function () {
      return fetch("frontline.wasm");
    }).then(function (response) {
      var counted = countedBody(response);
      var wasm = new Response(counted.body, { headers: { "Content-Type": "application/wasm" } });
      return WebAssembly.instantiateStreaming(wasm, imports);
    }).then(function (result) {
      receiveInstance(result.instance, result.module);
    }, function (error) {
      console.error("frontline: cannot load the code: " + error);
      showEnded(COULD_NOT_START);
    });
    return {};
  },
  preRun: [function () {
    loading.runtimeReady = true;
    Object.keys(loading.files).forEach(function (name) {
      var entry = loading.files[name];
      if (entry.state === "missing") entry.arrived();
      else storeEarlyBytes(entry);
    });
  }],
  // After main's first return to the browser: if the game is waiting (Asyncify has its
  // stack), its real end comes when the whole call is done.
  postRun: [function () {
    if (typeof Asyncify !== "undefined" && Asyncify.currData) Asyncify.whenDone().then(gameReturned, gameFailed);
  }],
  frontlineDataFileOnItsWay: function (path) {
    var entry = dataFileEntry(path);
    if (!entry || settled(entry)) return 0;
    fetchDataFile(entry);
    return 1;
  },
  frontlineDataFileArrival: function (path) {
    var entry = dataFileEntry(path);
    return entry ? entry.arrival : Promise.resolve();
  },
  // How many bytes of PATH are in the game's folder while it is still arriving (fetched at once
  // if it was not on its way yet), or -1 once it is all there or will not come (and for any
  // path that is not a data file of the site).
  frontlineDataFileStored: function (path) {
    var entry = dataFileEntry(path);
    if (!entry || settled(entry)) return -1;
    fetchDataFile(entry);
    return entry.stored;
  },
  // Resolves when more of PATH than STORED bytes is in the game's folder, or it is settled.
  frontlineDataFileMore: function (path, stored) {
    var entry = dataFileEntry(path);
    if (!entry || settled(entry) || Module.frontlineDataFileStored(path) > stored) return Promise.resolve();
    return new Promise(function (resolve) { entry.more.push(resolve); });
  },
  // The game's first flip: the intro's first picture is up; now the rest of the data.
  onFirstPicture: function () {
    noteFirstPicture();
    statusBox.hidden = true;
    firstPictureDrawn();
  },
  // Called by the game when it has ended (web/platform.cpp): the page can offer to play again
  // at once, while the game's last objects are still being destroyed.
  onGameEnded: function () { showEnded("The game has ended."); },
  onExit: gameReturned,
  onAbort: gameAborted,
};
window.Module = Module;
