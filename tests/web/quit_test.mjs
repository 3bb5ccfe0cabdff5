// The end of the game in the browser: play a match without buying until the computer wins,
// choose Quit, and the page says the game has ended and offers to play again instead of
// leaving a dead canvas; playing again starts the game anew. In Chromium, Firefox and WebKit.
import { runTest, waitForPicture, click, evaluate, waitFor, clickElementAndWaitForNewPage, BUTTONS, BATTLEFIELD_TOLERANCE, fail } from "./lib.mjs";

const endedShown = `(() => { const e = document.getElementById("ended");
  return !e.hidden && getComputedStyle(e).display !== "none" ? e.textContent.replace(/\\s+/g, " ").trim() : ""; })()`;

await runTest("web quit", async page => {
  await waitForPicture(page, "img_menu.png", 120);
  if (await evaluate(page, endedShown)) fail("the ended panel shows while the game runs");
  await click(page, ...BUTTONS.play);
  await waitForPicture(page, "img_fundo.jpg", 30, BATTLEFIELD_TOLERANCE);
  await waitForPicture(page, "img_perdeu.png", 400);
  await click(page, ...BUTTONS.quit);
  const text = await waitFor("ended panel after quit", 30, () => evaluate(page, endedShown));
  if (!text.includes("The game has ended.") || !text.includes("Play again")) fail(`ended panel says "${text}"`);
  console.log(`after quit the page shows: "${text}"`);

  // Playing again reloads the page: look at the new one only once it is there.
  await clickElementAndWaitForNewPage(page, "again");
  await waitForPicture(page, "img_menu.png", 120);
  if (await evaluate(page, endedShown)) fail("the ended panel still shows after playing again");
  console.log("play again: the game started anew and reached its title menu");
}, { engines: ["chromium", "firefox", "webkit"] });
