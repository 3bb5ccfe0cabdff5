// The battlefield (the page's `stage`) at the largest 9:5 size that fits the visible area. The
// canvas keeps its 900 x 500 pixels; SDL scales each mouse position by the canvas's size on the
// page, so a click lands on the game's pixel under it at any size. (Exported for the page's
// tests, which fit it on demand: tests/web/scroll_bar_test.mjs.)
var stage = document.getElementById("stage");
export function fitStage() {
  var width = document.documentElement.clientWidth;
  var height = window.innerHeight;
  var fitWidth = Math.floor(Math.min(width, height * 9 / 5));
  if (stage.style.width !== fitWidth + "px") {
    stage.style.width = fitWidth + "px";
    stage.style.height = Math.floor(fitWidth * 5 / 9) + "px";
  }
  // Upright on a phone the battlefield is small: say that sideways is better.
  document.getElementById("turn").hidden = !(height > width && width < 600);
}
fitStage();
window.addEventListener("resize", fitStage);
window.addEventListener("orientationchange", fitStage);
if (window.visualViewport) window.visualViewport.addEventListener("resize", fitStage);
// Mobile browsers settle the visible height (address bar, emulation) without always saying so.
window.addEventListener("load", fitStage);
setInterval(fitStage, 500);
