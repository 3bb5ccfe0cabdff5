// The way into a match in the browser, with its music: the first click (credits) lets the page
// start its sound and the menu's piece is heard; back and play lead to the battlefield, where
// the battle's piece is heard after the menu's stream has been closed; a click on the first buy
// button puts a troop on the reserve shelf.
import {
  runTest, waitForPicture, click, shootCanvas, differingPixelsIn, waitFor, waitForMusic,
  evaluate, BUTTONS, BATTLEFIELD_TOLERANCE, AUDIO_TAP, WORK_DIR,
} from "./lib.mjs";
import { join } from "node:path";

// The reserve's head place, where a bought troop appears first (its sprite and countdown).
const RESERVE = [715, 395, 120, 105];
const FIRST_BUY_BUTTON = [160, 450];

await runTest("web match", async page => {
  await waitForPicture(page, "img_menu.png", 120);
  await click(page, ...BUTTONS.credits);
  await waitForPicture(page, "img_creditos.png", 30);
  const menuMusic = await waitForMusic(page, 30);
  console.log(`menu music: peak ${menuMusic.peak.toFixed(3)} at audio time ${menuMusic.time.toFixed(2)} s`);

  await click(page, ...BUTTONS.back);
  await waitForPicture(page, "img_menu.png", 30);
  await click(page, ...BUTTONS.play);
  await waitForPicture(page, "img_fundo.jpg", 30, BATTLEFIELD_TOLERANCE);
  const empty = join(WORK_DIR, "empty-reserve.png");
  await shootCanvas(page, empty);
  const leftMenu = (await evaluate(page, "window.frontlineAudio()")).time;
  const battleMusic = await waitForMusic(page, 30, leftMenu);
  console.log(`battle music: peak ${battleMusic.peak.toFixed(3)} at audio time ${battleMusic.time.toFixed(2)} s`);

  // The first price is 25 and money grows by one a step: buy again until the money sufficed.
  const shot = join(WORK_DIR, "reserve.png");
  const [x, y, w, h] = RESERVE;
  const changed = await waitFor("troop on the reserve shelf", 60, async () => {
    await click(page, ...FIRST_BUY_BUTTON);
    for (let look = 0; look < 5; ++look) {
      await shootCanvas(page, shot);
      const differing = differingPixelsIn(shot, empty, x, y, w, h);
      if (differing * 10 >= w * h) return differing;
    }
    return 0;
  });
  console.log(`a troop on the reserve shelf: ${changed} of ${w * h} pixels changed there`);
}, { beforeLoad: AUDIO_TAP });
