// The page's Full screen button: the whole screen for the page, held sideways where the device
// lets a page lock it; no button where the browser has no full screen.
var fullScreenButton = document.getElementById("full-screen");
if (!document.documentElement.requestFullscreen) fullScreenButton.hidden = true;
fullScreenButton.addEventListener("click", function () {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else {
    document.documentElement.requestFullscreen({ navigationUI: "hide" }).then(function () {
      window.scrollTo(0, 0);
      // Sideways where the device allows it to be locked (phones, in full screen only).
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(function () {});
    }, function () {});
  }
});
document.addEventListener("fullscreenchange", function () {
  fullScreenButton.textContent = document.fullscreenElement ? "Leave full screen" : "Full screen";
});
