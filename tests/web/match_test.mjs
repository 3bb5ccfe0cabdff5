// The way into a match in the browser, with its music: the first click (credits) lets the page
// start its sound and the menu's piece is heard, and still heard two seconds later; back and
// play lead to the battlefield, where clicks on the first buy button put a troop on the reserve
// shelf, and the battle's piece is heard the same way after the menu's stream has been closed.
// All along the tab keeps the page's name, "Frontline", which the window library would
// otherwise overwrite with the game window's empty title once the game starts. In Chromium,
// Firefox and WebKit; Firefox and WebKit under Xvfb have no sound device here, so their runs
// check the way into the match and the purchase, and Chromium's also the music.
import {
  runTest, waitForPicture, click, shootCanvas, buyUntilTroopOnShelf, waitForLastingMusic, evaluate, fail,
  BUTTONS, BATTLEFIELD_TOLERANCE, AUDIO_TAP, WORK_DIR,
} from "./lib.mjs";
import { join } from "node:path";

const heard = ({ first, later }) =>
  `peak ${first.peak.toFixed(3)} at audio time ${first.time.toFixed(2)} s, ` +
  `still peak ${later.peak.toFixed(3)} at ${later.time.toFixed(2)} s`;

await runTest("web match", async page => {
  await waitForPicture(page, "img_menu.png", 120);
  await click(page, ...BUTTONS.credits);
  await waitForPicture(page, "img_creditos.png", 30);
  const withSound = page.engine === "chromium";
  if (withSound) console.log(`menu music: ${heard(await waitForLastingMusic(page, 30))}`);

  await click(page, ...BUTTONS.back);
  await waitForPicture(page, "img_menu.png", 30);
  await click(page, ...BUTTONS.play);
  await waitForPicture(page, "img_fundo.jpg", 30, BATTLEFIELD_TOLERANCE);
  const empty = join(WORK_DIR, `empty-reserve-${page.engine}.png`);
  await shootCanvas(page, empty);
  const leftMenu = withSound ? (await evaluate(page, "window.frontlineAudio()")).time : 0;

  const troop = await buyUntilTroopOnShelf(page, click, empty);
  console.log(`a troop on the reserve shelf: ${troop.differing} of its picture's ${troop.pixels} pixels disagreed there`);
  const title = await evaluate(page, "document.title");
  if (title !== "Frontline") fail(`during the match the page's title is ${JSON.stringify(title)}, not "Frontline"`);

  if (withSound) console.log(`battle music: ${heard(await waitForLastingMusic(page, 30, leftMenu))}`);
}, { beforeLoad: AUDIO_TAP, engines: ["chromium", "firefox", "webkit"] });
