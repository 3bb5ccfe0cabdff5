// The game runs at the same speed whatever the screen's refresh: on a page whose animation frames
// come at 120 or 144 Hz the game shows as many frames a second as on a 60 Hz page (30 steps a
// second, two frames a step), not twice as many or every second frame's worth.
//
// Before the page's scripts, requestAnimationFrame is replaced by a screen of the given rate: its
// frames carry the ideal timestamps of that rate, as a real screen's do, and it counts them and
// the frames in which the game drew something. Rates are compared in the screen's own time (its
// frames divided by its rate), not the machine's: a loaded machine may run the screen's timer
// slowly, but the game sees only the timestamps, so its frames per second of screen time do not
// depend on the machine. Each rate plays the start of a match while its frames are counted.
import { runTest, openGamePage, waitForPicture, waitFor, click, evaluate, fail, BUTTONS, BATTLEFIELD_TOLERANCE } from "./lib.mjs";

// The screen's rates, the first the reference; how many seconds of screen time each is watched.
const RATES = [60, 120, 144];
const SECONDS = 4;
// The game at 60 Hz takes every frame (60 a second), less a few that a slow moment costs it;
// another rate may differ from it by this fraction. Drawing on every frame at 120 Hz would be
// twice as many; taking every second frame at 144 Hz 1.2 times as many.
const AT_60_AT_LEAST = 45;
const TOLERANCE = 0.1;

const screenAt = hz => `
(() => {
  const period = 1000 / ${hz};
  const start = performance.now();
  let frame = 0;
  let callbacks = new Map();
  let nextId = 1;
  let drew = false;
  const screen = window.frontlineScreen = { frames: 0, drawnFrames: 0 };
  for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
    for (const name of ["drawArrays", "drawElements"]) {
      const draw = proto[name];
      proto[name] = function (...args) { drew = true; return draw.apply(this, args); };
    }
  }
  window.requestAnimationFrame = callback => { callbacks.set(nextId, callback); return nextId++; };
  window.cancelAnimationFrame = id => callbacks.delete(id);
  // A frame: the callbacks asked for since the last one get its timestamp; what was drawn since
  // the last frame counts as drawn for it.
  const tick = () => {
    frame++;
    if (drew) screen.drawnFrames++;
    drew = false;
    screen.frames++;
    const due = callbacks;
    callbacks = new Map();
    for (const callback of due.values()) callback(start + frame * period);
    setTimeout(tick, Math.max(0, start + (frame + 1) * period - performance.now()));
  };
  setTimeout(tick, period);
})();`;

const COUNT = "({ ...window.frontlineScreen })";

// The game's frames per second of screen time at the start of a match on PAGE, whose screen
// runs at HZ.
async function gameFramesPerSecond(page, hz) {
  await waitForPicture(page, "img_menu.png", 120);
  await click(page, ...BUTTONS.play);
  await waitForPicture(page, "img_fundo.jpg", 30, BATTLEFIELD_TOLERANCE);
  const before = await evaluate(page, COUNT);
  const after = await waitFor(`${SECONDS} s of the ${hz} Hz screen's frames`, 120, async () => {
    const now = await evaluate(page, COUNT);
    return now.frames - before.frames >= hz * SECONDS && now;
  });
  const seconds = (after.frames - before.frames) / hz;
  return (after.drawnFrames - before.drawnFrames) / seconds;
}

await runTest("web pace", async first => {
  const perSecond = {};
  for (const hz of RATES) {
    const page = hz === RATES[0] ? first : await openGamePage({ beforeLoad: screenAt(hz) });
    try {
      perSecond[hz] = await gameFramesPerSecond(page, hz);
    } finally {
      await page.close();
    }
    console.log(`${hz} Hz: the game drew ${perSecond[hz].toFixed(1)} frames a second of screen time (${(perSecond[hz] / 2).toFixed(1)} steps)`);
  }
  const reference = perSecond[RATES[0]];
  if (reference < AT_60_AT_LEAST) fail(`at ${RATES[0]} Hz the game drew only ${reference.toFixed(1)} frames a second: nothing to compare with`);
  const off = RATES.slice(1).filter(hz => Math.abs(perSecond[hz] / reference - 1) > TOLERANCE);
  if (off.length) {
    fail(off.map(hz => `at ${hz} Hz the game runs ${(perSecond[hz] / reference).toFixed(2)} times as fast as at ${RATES[0]} Hz`).join("; "));
  }
  console.log(`every rate within ${TOLERANCE * 100}% of ${RATES[0]} Hz's pace`);
}, { beforeLoad: screenAt(RATES[0]) });
