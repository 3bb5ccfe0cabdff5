// A phone held sideways (Chromium's emulation: 844 x 390 CSS pixels, touch, 3 device pixels to
// one), played with the finger alone: a finger that lands on CREDITS, moves and lifts on PLAY is
// a press there and a release on PLAY, so a match starts (a release where it landed would show
// the credits); on the battlefield, taps on the first buy button put a troop on the reserve
// shelf. The battlefield shows smaller than the game's 900 x 500, so each tap also checks that a
// touch maps to the game's pixel under it. Each tap is one press for the game: the page's own,
// and none from the browser, which would otherwise make one of its own from the same touch, so
// that a tap on a buy button could buy twice.
import {
  runTest, waitForPicture, tap, pagePoint, shootCanvas, buyUntilTroopOnShelf, canvasBox, fail, evaluate,
  BUTTONS, BATTLEFIELD_TOLERANCE, PHONE_SIDEWAYS, WORK_DIR,
} from "./lib.mjs";
import { join } from "node:path";

// Screenshots of a canvas shown at 702 x 390 and brought back to 900 x 500 differ from the
// pictures at their edges more than full-size ones do.
const SCALED = 60;

await runTest("web touch", async page => {
  const box = await canvasBox(page);
  if (Math.round(box.width) === 900) fail("the phone's battlefield shows at full size; this test needs it scaled");
  await waitForPicture(page, "img_menu.png", 120, SCALED);

  const from = await pagePoint(page, ...BUTTONS.credits);
  const to = await pagePoint(page, ...BUTTONS.play);
  await page.tab.touchscreen.touchStart(from.x, from.y);
  for (let step = 1; step <= 5; step++) {
    await page.tab.touchscreen.touchMove(from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5);
  }
  await page.tab.touchscreen.touchEnd();
  await waitForPicture(page, "img_fundo.jpg", 30, BATTLEFIELD_TOLERANCE);
  console.log("a finger landing on CREDITS and lifting on PLAY started a match");

  const empty = join(WORK_DIR, "empty-reserve.png");
  await shootCanvas(page, empty);
  // The presses that reach the canvas from now on: the browser's own (trusted) and the page's.
  await evaluate(page, `(() => {
    window.frontlinePresses = { browser: 0, page: 0 };
    document.getElementById("canvas").addEventListener("mousedown", event => {
      window.frontlinePresses[event.isTrusted ? "browser" : "page"]++;
    }, true);
  })()`);
  let taps = 0;
  const countedTap = (...args) => { taps++; return tap(...args); };
  const troop = await buyUntilTroopOnShelf(page, countedTap, empty);
  const presses = await evaluate(page, "window.frontlinePresses");
  if (presses.browser !== 0 || presses.page !== taps) {
    fail(`${taps} taps made ${presses.page} presses of the page's and ${presses.browser} of the browser's; one of the page's each was expected`);
  }
  console.log(`${taps} taps on the first buy button, one press each: a troop on the reserve shelf (${troop.differing} of its picture's ${troop.pixels} pixels disagreed)`);
}, { viewport: PHONE_SIDEWAYS });
