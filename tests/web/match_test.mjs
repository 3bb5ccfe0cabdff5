// The way into a match in the browser, with its music: the first click (credits) lets the page
// start its sound and the menu's piece is heard, and still heard two seconds later; back and
// play lead to the battlefield, where a click on the first buy button puts a troop on the
// reserve shelf, and the battle's piece is heard the same way after the menu's stream has been
// closed.
import {
  runTest, waitForPicture, click, shootCanvas, showsPicture, differingPixelsIn, waitFor,
  waitForLastingMusic, evaluate, fail, sleep, BUTTONS, BATTLEFIELD_TOLERANCE, AUDIO_TAP, WORK_DIR,
} from "./lib.mjs";
import { join } from "node:path";

// The reserve's head place, the shelf's rightmost, where a bought troop waits with its
// countdown over it until it deploys: a troop there changes about 14% of its pixels.
const RESERVE = [712, 398, 80, 100];
const FIRST_BUY_BUTTON = BUTTONS.buyCurto;

const heard = ({ first, later }) =>
  `peak ${first.peak.toFixed(3)} at audio time ${first.time.toFixed(2)} s, ` +
  `still peak ${later.peak.toFixed(3)} at ${later.time.toFixed(2)} s`;

await runTest("web match", async page => {
  await waitForPicture(page, "img_menu.png", 120);
  await click(page, ...BUTTONS.credits);
  await waitForPicture(page, "img_creditos.png", 30);
  const menuMusic = await waitForLastingMusic(page, 30);
  console.log(`menu music: ${heard(menuMusic)}`);

  await click(page, ...BUTTONS.back);
  await waitForPicture(page, "img_menu.png", 30);
  await click(page, ...BUTTONS.play);
  await waitForPicture(page, "img_fundo.jpg", 30, BATTLEFIELD_TOLERANCE);
  const empty = join(WORK_DIR, "empty-reserve.png");
  await shootCanvas(page, empty);
  const leftMenu = (await evaluate(page, "window.frontlineAudio()")).time;

  // Buy clicks keep coming while the test looks: the first price is 25 and money grows by one a
  // step, so a click buys once the money suffices, and again 25 steps later; each bought troop
  // waits on the shelf's head place for at least 8 steps (longer when a buy click falls in one
  // of them). Every look must still be the battlefield: a match that ended first (its end
  // picture covers the shelf too) is no purchase.
  const shot = join(WORK_DIR, "reserve.png");
  const [x, y, w, h] = RESERVE;
  let buying = true;
  const clicks = (async () => {
    while (buying) {
      await click(page, ...FIRST_BUY_BUTTON);
      await sleep(10);
    }
  })();
  let changed;
  try {
    changed = await waitFor("troop on the reserve shelf", 60, async () => {
      await shootCanvas(page, shot);
      if (!showsPicture(shot, "img_fundo.jpg", BATTLEFIELD_TOLERANCE)) fail("the battlefield is gone and no troop was seen on the reserve shelf");
      const differing = differingPixelsIn(shot, empty, x, y, w, h);
      return differing * 10 >= w * h && differing;
    });
  } finally {
    buying = false;
    await clicks;
  }
  console.log(`a troop on the reserve shelf: ${changed} of ${w * h} pixels changed there`);

  const battleMusic = await waitForLastingMusic(page, 30, leftMenu);
  console.log(`battle music: ${heard(battleMusic)}`);
}, { beforeLoad: AUDIO_TAP });
