// The intro's length in the browser, on the page's clock: from the first step of its first fade
// to the title menu (two fades out, one fade in and the title's hold between them), it takes
// the title's rest and one flip a fade step, the figure its own constants give
// (screens/IntroSequence.h and the pace's flips a second, through the screen places file),
// within 5%, as the desktop's does (tests/desktop/intro_time_test.sh). Each fade step is a
// flip and a 5 ms rest: a page that made the flip after the rest wait for an animation frame,
// and the flip after it for the next, took some two frames a step and a quarter longer.
//
// The frame watcher (frames.mjs) reads each frame the game draws before the page shows it: the
// first fade's first step turns the strip left of the animation frames black, where the
// intro's first pictures show their backdrop, and the title menu's CREDITS button comes after
// its end. The intro ends one flip after its last frame, the last the game draws before the
// menu's; the menu's own load (its pictures, fonts and music: some 130 ms in headless
// Chromium here, 30 to 100 on the desktop) is the menu's and is printed apart.
import { runTest, fail, frameWatch, awaitPicture, frameTimes, FRAME_PICTURES, INTRO_TIMES } from "./lib.mjs";

const { INTRO_TITLE_REST, INTRO_FADE_STEPS, FLIPS_PER_SECOND, INTRO_FRAME_X } = INTRO_TIMES;
const FIGURE = 1000 * (INTRO_TITLE_REST + INTRO_FADE_STEPS / FLIPS_PER_SECOND);

await runTest("web intro time", async page => {
  const intro = await awaitPicture(page, "intro", 120);
  const fall = await awaitPicture(page, "fall", 60);
  const menu = await awaitPicture(page, "menu", 60);
  if (fall.frame <= intro.frame) fail(`the strip left of the animation was black (frame ${fall.frame}) before the intro's first picture (frame ${intro.frame})`);
  const times = await frameTimes(page, fall.at, menu.at);
  const last = times.filter(t => t < menu.at).pop();
  const took = last + 1000 / FLIPS_PER_SECOND - fall.at;
  console.log(`the intro from its first fade to one flip after its last frame: ${took.toFixed(0)} ms, ${menu.frame - fall.frame} frames drawn; ` +
    `its rests and one flip a fade step: ${FIGURE.toFixed(0)} ms; the menu's first frame ${(menu.at - last).toFixed(0)} ms after the intro's last ` +
    `(${(menu.at - fall.at).toFixed(0)} ms from the first fade)`);
  if (Math.abs(took - FIGURE) > 0.05 * FIGURE) fail(`the intro took ${took.toFixed(0)} ms from its first fade to one flip after its last frame, not ${FIGURE.toFixed(0)} ms (within 5%)`);
}, {
  beforeLoad: frameWatch({
    pictures: { intro: FRAME_PICTURES.intro, fall: { region: [0, 0, INTRO_FRAME_X, 20] }, menu: FRAME_PICTURES.menu },
  }),
});
