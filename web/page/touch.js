// Touch on the battlefield. Allegro's SDL mouse driver drops the mouse events that SDL makes from
// touches (it leaves touches to Allegro's touch driver, which the game does not install), so a tap
// would do nothing. The page turns one finger's touches on the canvas into the mouse events SDL
// listens to: landing is a move and a press where the finger lands, moving is a move, lifting is a
// move and a release where it lifts. SDL never sees the touches themselves, and taking them from
// the browser (preventDefault) stops double-tap zoom, scrolling, pull-to-refresh and the
// long-press menu over the canvas.
import { canvas } from "./page.js";
import { Module } from "./emscripten-module.js";

var finger = null;
function sendMouse(type, touch) {
  canvas.dispatchEvent(new MouseEvent(type, {
    bubbles: true, cancelable: true, view: window, button: 0, buttons: type === "mouseup" ? 0 : 1,
    clientX: touch.clientX, clientY: touch.clientY, screenX: touch.screenX, screenY: touch.screenY,
  }));
}
function onTouch(event) {
  if (event.target !== canvas) return;
  event.preventDefault();
  event.stopPropagation();
  // The page's sound may start only on a real gesture, and SDL's own starter listens for
  // touches that no longer reach it.
  if (event.type === "touchend" && Module.SDL2 && Module.SDL2.audioContext &&
      Module.SDL2.audioContext.state === "suspended") Module.SDL2.audioContext.resume();
  for (var i = 0; i < event.changedTouches.length; i++) {
    var touch = event.changedTouches[i];
    if (event.type === "touchstart") {
      if (finger !== null) continue;
      finger = touch.identifier;
      sendMouse("mousemove", touch);
      sendMouse("mousedown", touch);
    } else if (touch.identifier === finger) {
      if (event.type === "touchcancel") {
        // Taken away (a system gesture): no release, so no click.
        finger = null;
        continue;
      }
      sendMouse("mousemove", touch);
      if (event.type === "touchend") {
        sendMouse("mouseup", touch);
        finger = null;
      }
    }
  }
}
["touchstart", "touchmove", "touchend", "touchcancel"].forEach(function (type) {
  window.addEventListener(type, onTouch, { capture: true, passive: false });
});
canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });
