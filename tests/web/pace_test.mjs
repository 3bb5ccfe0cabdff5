// The game runs at the same speed whatever the screen's refresh: 30 steps a second (two frames a
// step) on a page whose animation frames come at 30, 60, 120 or 144 Hz. A screen of 60 Hz or
// more shows each of the game's frames; a 30 Hz screen shows one frame of each step, the two
// poses in turn, so that a troop's walk and strike stay visible.
//
// Before the page's scripts, requestAnimationFrame is replaced by a screen of the given rate: its
// frames carry the ideal timestamps of that rate, as a real screen's do, and it counts them.
// WebGL's draws are watched too: each frame of the game draws the battlefield's background, the
// one picture as large as the window, once, whether the frame is shown or drawn over; the
// screen shows at each of its frames what was drawn last, and the pictures drawn after that
// background tell the pose (a walking troop's two sprites differ). Rates are compared in the
// screen's own time (its frames divided by its rate), not the machine's: a loaded machine may
// run the screen's timer slowly, but the game sees only the timestamps, so its steps a second of
// screen time do not depend on the machine.
import { runTest, openGamePage, waitForPicture, waitFor, click, evaluate, fail, BUTTONS, BATTLEFIELD_TOLERANCE } from "./lib.mjs";

// The screen's rates; how many seconds of screen time each is watched, once the computer's
// troops walk the lane.
const RATES = [30, 60, 120, 144];
const SETTLE_SECONDS = 3;
const SECONDS = 4;
// Steps a second of screen time, at every rate.
const STEPS_LOW = 27;
const STEPS_HIGH = 33;
// Of the frames a screen shows, how many show the other pose than the frame before, at least:
// the few that do not are those where a troop enters or falls between the two.
const OTHER_POSE_AT_LEAST = 0.8;

const screenAt = hz => `
(() => {
  const period = 1000 / ${hz};
  const start = performance.now();
  let frame = 0;
  let callbacks = new Map();
  let nextId = 1;
  const screen = window.frontlineScreen = { frames: 0, gameFrames: 0, shownFrames: 0, otherPose: 0 };
  // Textures by name, the window-sized ones marked; what the game drew since its last frame's
  // background, and what the screen showed last.
  const names = new WeakMap();
  let nextName = 1;
  const windowSized = new WeakSet();
  const bound = new Map();
  let unit = 0;
  let drawing = null;
  let drewSinceFrame = false;
  let lastShown = null;
  for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
    const activeTexture = proto.activeTexture;
    proto.activeTexture = function (texture) { unit = texture; return activeTexture.call(this, texture); };
    const bindTexture = proto.bindTexture;
    proto.bindTexture = function (target, texture) {
      if (target === this.TEXTURE_2D) bound.set(unit, texture);
      return bindTexture.call(this, target, texture);
    };
    const texImage2D = proto.texImage2D;
    proto.texImage2D = function (...args) {
      const texture = bound.get(unit);
      if (texture && args.length >= 9 && args[3] >= 900 && args[4] >= 500) windowSized.add(texture);
      return texImage2D.apply(this, args);
    };
    for (const name of ["drawArrays", "drawElements"]) {
      const draw = proto[name];
      proto[name] = function (...args) {
        const texture = bound.get(unit);
        if (texture && windowSized.has(texture)) {
          screen.gameFrames++;
          drawing = [];
        } else if (drawing && texture) {
          if (!names.has(texture)) names.set(texture, nextName++);
          drawing.push(names.get(texture));
        }
        drewSinceFrame = true;
        return draw.apply(this, args);
      };
    }
  }
  window.requestAnimationFrame = callback => { callbacks.set(nextId, callback); return nextId++; };
  window.cancelAnimationFrame = id => callbacks.delete(id);
  // A frame: the callbacks asked for since the last one get its timestamp; the screen then shows
  // what was drawn last, when anything was drawn since the frame before.
  const tick = () => {
    frame++;
    screen.frames++;
    const due = callbacks;
    callbacks = new Map();
    for (const callback of due.values()) callback(start + frame * period);
    queueMicrotask(() => {
      if (drewSinceFrame && drawing) {
        const shown = drawing.join(",");
        screen.shownFrames++;
        if (lastShown !== null && shown !== lastShown) screen.otherPose++;
        lastShown = shown;
      }
      drewSinceFrame = false;
    });
    setTimeout(tick, Math.max(0, start + (frame + 1) * period - performance.now()));
  };
  setTimeout(tick, period);
})();`;

const COUNT = "({ ...window.frontlineScreen })";

// Waits until the screen of PAGE, at HZ, has shown SECONDS more of its own time.
async function screenSeconds(page, hz, seconds) {
  const before = await evaluate(page, COUNT);
  return waitFor(`${seconds} s of the ${hz} Hz screen's frames`, 120, async () => {
    const now = await evaluate(page, COUNT);
    return now.frames - before.frames >= hz * seconds && now;
  });
}

// What the screen of PAGE, at HZ, shows of a match once its troops walk: the game's steps and
// the frames shown, each a second of screen time, and the share of shown frames in the other
// pose than the one before.
async function matchOnScreen(page, hz) {
  await waitForPicture(page, "img_menu.png", 120);
  await click(page, ...BUTTONS.play);
  await waitForPicture(page, "img_fundo.jpg", 30, BATTLEFIELD_TOLERANCE);
  const before = await screenSeconds(page, hz, SETTLE_SECONDS);
  const after = await screenSeconds(page, hz, SECONDS);
  const seconds = (after.frames - before.frames) / hz;
  const shown = after.shownFrames - before.shownFrames;
  return {
    steps: (after.gameFrames - before.gameFrames) / 2 / seconds,
    shown: shown / seconds,
    otherPose: (after.otherPose - before.otherPose) / shown,
  };
}

await runTest("web pace", async first => {
  const problems = [];
  for (const hz of RATES) {
    const page = hz === RATES[0] ? first : await openGamePage({ beforeLoad: screenAt(hz) });
    let seen;
    try {
      seen = await matchOnScreen(page, hz);
    } finally {
      await page.close();
    }
    console.log(`${hz} Hz: ${seen.steps.toFixed(1)} steps a second of screen time, ` +
      `${seen.shown.toFixed(1)} frames shown a second, ${(seen.otherPose * 100).toFixed(0)}% of them in the other pose`);
    if (seen.steps < STEPS_LOW || seen.steps > STEPS_HIGH) problems.push(`at ${hz} Hz the game took ${seen.steps.toFixed(1)} steps a second`);
    if (seen.otherPose < OTHER_POSE_AT_LEAST) problems.push(`at ${hz} Hz only ${(seen.otherPose * 100).toFixed(0)}% of the frames shown were in the other pose`);
  }
  if (problems.length) fail(problems.join("; "));
  console.log(`every rate at ${STEPS_LOW} to ${STEPS_HIGH} steps a second, the poses shown in turn`);
}, { beforeLoad: screenAt(RATES[0]) });
