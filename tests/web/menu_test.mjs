// The page loads the game, which plays its intro and then shows the title menu as on the
// desktop: the canvas matches the menu picture, the loading bar is gone, and the game has named
// no data file as unusable (every file it opened had arrived, or it waited for it). In Chromium,
// Firefox and WebKit.
import { runTest, waitForPicture, evaluate, fail } from "./lib.mjs";

await runTest("web menu", async page => {
  await waitForPicture(page, "img_menu.png", 120);
  const statusShown = await evaluate(page, `!document.getElementById("status").hidden`);
  if (statusShown) fail("the loading bar still covers the menu");
  const reports = page.console.filter(line => line.includes("frontline: data file"));
  if (reports.length) fail(`the game reported data files: ${reports.join("; ")}`);
  console.log("intro, then the title menu pixel for pixel (8% colour tolerance, 1% of pixels)");
}, { engines: ["chromium", "firefox", "webkit"] });
