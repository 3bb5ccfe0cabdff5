// A service worker that keeps the site (web/sw.js). A newer build waiting to take over does
// so before this page loads anything of the game, and the page reloads as that build. Then the
// page's downloads in their order (data-loader.js): the start-up's data files (the code comes
// with them, emscripten-module.js, once `ready`), the rest once the game's first picture is up
// (emscripten-module.js calls firstPictureDrawn), and last the worker.
import { SITE } from "./page.js";
import { loading, fetchDataFile, fetchTheRest } from "./data-loader.js";

export const ready = !("serviceWorker" in navigator) ? Promise.resolve() :
  navigator.serviceWorker.getRegistration().then(function (registration) {
    if (!registration || !registration.waiting || !navigator.serviceWorker.controller) return;
    return new Promise(function (resolve) {
      navigator.serviceWorker.addEventListener("controllerchange", function () { location.reload(); });
      registration.waiting.postMessage("take over");
      // Another page of the site is open, so the newer build keeps waiting: go on with this one.
      setTimeout(resolve, 1500);
    });
  }).catch(function () {});
var firstPictureUp;
var firstPicture = new Promise(function (resolve) { firstPictureUp = resolve; });
export function firstPictureDrawn() {
  firstPictureUp();
}
ready.then(function () {
  SITE.dataFiles.forEach(function (file) {
    if (file.startUp) fetchDataFile(loading.files[file.name]);
  });
  return firstPicture;
}).then(fetchTheRest).then(function () {
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(function (error) {
      console.warn("frontline: no offline copy: " + error.message);
    });
  }
});
