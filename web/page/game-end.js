// The game's end, and a start that fails. Whatever ends the game before its first
// picture (no WebGL, a window that cannot be made, an uncaught error) replaces "Loading…" with
// a word that it could not start. Once the game has waited for the browser (for a data file,
// for an animation frame), main()'s return no longer reaches Module.onExit: the page then
// learns of it from Asyncify, which resumed main, when the whole call is done. The game's
// module (emscripten-module.js) tells this part of the first picture and of each of these ends.
import { statusBox } from "./page.js";

export const COULD_NOT_START = "The game could not start (see the browser console).";
var gameOver = false;
export function showEnded(title) {
  gameOver = true;
  document.getElementById("ended-title").textContent = title;
  document.getElementById("ended").hidden = false;
  statusBox.hidden = true;
}
export function gameReturned(code) {
  if (!gameOver) showEnded(code === 0 ? "The game has ended." : COULD_NOT_START);
}
export function gameFailed(error) {
  // exit() throws to unwind the game's stack, after Module.onExit has had its word.
  if (gameOver || (error && error.name === "ExitStatus")) return;
  console.error("frontline: the game stopped: " + (error && error.stack || error));
  showEnded(firstPictureShown ? "The game stopped on an error (see the browser console)." : COULD_NOT_START);
}
var firstPictureShown = false;
export function noteFirstPicture() {
  firstPictureShown = true;
}
// The runtime aborted (emscripten's onAbort).
export function gameAborted() {
  if (!gameOver) showEnded(firstPictureShown ? "The game stopped on an error (see the browser console)." : COULD_NOT_START);
}
function failedBeforeFirstPicture(event) {
  if (!firstPictureShown) gameFailed(event.error || event.reason || event.message);
}
window.addEventListener("error", failedBeforeFirstPicture);
window.addEventListener("unhandledrejection", failedBeforeFirstPicture);
document.getElementById("again").addEventListener("click", function () { location.reload(); });
