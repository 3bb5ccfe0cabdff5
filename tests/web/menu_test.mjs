// The page loads the game, which, with no input at all, plays its intro and then shows the title
// menu as on the desktop: the game's first frame is the intro's (its backdrop, seen in the page's
// frames: it lasts a tenth of a second), a later frame the menu's, and a screenshot then matches
// the menu picture; the loading bar is gone, and the game has named no data file as unusable
// (every file it opened had arrived, or it waited for it). In Chromium, Firefox and WebKit.
import { runTest, waitForPicture, evaluate, fail, frameWatch, awaitPicture, FRAME_PICTURES } from "./lib.mjs";

await runTest("web menu", async page => {
  const intro = await awaitPicture(page, "intro", 120);
  if (intro.frame !== 1) fail(`the intro's first picture came at the game's frame ${intro.frame}, not its first`);
  const menu = await awaitPicture(page, "menu", 60);
  await waitForPicture(page, "img_menu.png", 60);
  const statusShown = await evaluate(page, `!document.getElementById("status").hidden`);
  if (statusShown) fail("the loading bar still covers the menu");
  const reports = page.console.filter(line => line.includes("frontline: data file"));
  if (reports.length) fail(`the game reported data files: ${reports.join("; ")}`);
  console.log(`the intro's first picture at the game's first frame, the title menu ${((menu.at - intro.at) / 1000).toFixed(1)} s ` +
    "later, then pixel for pixel in a screenshot (8% colour tolerance, 1% of pixels)");
}, { engines: ["chromium", "firefox", "webkit"], beforeLoad: frameWatch({ pictures: FRAME_PICTURES }) });
