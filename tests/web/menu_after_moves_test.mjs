// A player who moves the mouse while the intro plays and clicks CREDITS as soon as the title
// menu shows sees the credits page within a second of the click. The game takes no input during
// the intro, so every move waits in its event queue for the menu (the browser hands the page
// about one move an animation frame, some 150 to 170 through the intro); a menu that drew and
// showed a picture for each of them in turn, at the page's pace, would answer the click only
// seconds later. The moves come from the driver, as fast as it sends them, from the intro's first
// picture until the menu's first frame (both seen in the page's frames: frames.mjs); the delay is
// timed in the page, from the release to the frame that shows the CREDITS button gone, and a
// screenshot then shows the credits page. In Chromium, Firefox and WebKit.
import {
  runTest, waitForPicture, move, click, canvasBox, fail, frameWatch, watched, awaitPicture, armAnswer, awaitAnswer,
  BUTTONS, BUTTON_BOXES, FRAME_PICTURES,
} from "./lib.mjs";

// The moves that must reach the page during the intro, at least, for the click to come behind a
// backlog worth the name.
const MOVES_AT_LEAST = 100;
const ANSWER_MS = 1000;
const IN_FLIGHT = 8;

await runTest("web menu after moves", async page => {
  await awaitPicture(page, "intro", 120);
  const before = await watched(page);
  const box = await canvasBox(page);
  let menuShown = false;
  let sent = 0;
  // A few moves on their way at a time: the driver sends the next while the browser takes one.
  const moving = (async () => {
    const underWay = [];
    while (!menuShown) {
      underWay.push(move(page, 100 + (sent * 37) % 700, 100 + (sent * 53) % 300, box));
      sent++;
      if (underWay.length >= IN_FLIGHT) await underWay.shift();
    }
    await Promise.all(underWay);
  })();
  try {
    await awaitPicture(page, "menu", 120);
  } finally {
    menuShown = true;
    await moving;
  }
  const moves = (await watched(page)).moves - before.moves;
  console.log(`${sent} mouse moves sent from the intro's first picture to the menu, ${moves} reached the page`);
  if (moves < MOVES_AT_LEAST) fail(`only ${moves} mouse moves reached the page during the intro; the test needs ${MOVES_AT_LEAST}`);

  if (!(await armAnswer(page, "credits"))) fail("the watcher saw no frame of the menu");
  await click(page, ...BUTTONS.credits);
  const { delay } = await awaitAnswer(page, 60);
  console.log(`the credits page was drawn ${delay.toFixed(1)} ms after the click`);
  await waitForPicture(page, "img_creditos.png", 30);
  if (delay > ANSWER_MS) fail(`the credits page came ${delay.toFixed(0)} ms after the click, over ${ANSWER_MS} ms`);
}, {
  engines: ["chromium", "firefox", "webkit"],
  beforeLoad: frameWatch({ regions: { credits: BUTTON_BOXES.credits }, pictures: FRAME_PICTURES }),
});
