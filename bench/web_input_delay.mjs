// How long a player waits in the browser for the game to answer a click: from the click's
// release to the first frame that shows the answer, on the page's clock. Three clicks, each on
// the built site served by web/serve.mjs to a fresh browser page:
//   credits  the title menu's CREDITS: the credits page covers the button;
//   buy      the first buy button in a match, once the money suffices and the reserve shelf is
//            empty: a troop appears on the shelf (the region the tests look at, RESERVE);
//   replay   the end screen's REPLAY: the new match's battlefield covers the button.
// Each under three conditions: idle; behind a 1000 Hz mouse (500 moves dispatched on the canvas
// by the page itself over half a second, around the button, ending as the click is sent: a
// browser hands a page about one move an animation frame of a real mouse, so this is what a
// page gets at worst, not what it usually gets); and with the machine loaded (two
// `xz -9 </dev/urandom >/dev/null` jobs, started for the condition and always killed, also on
// Ctrl-C).
//
// The times come from the page (tests/web/frames.mjs): the watcher reads the button's region (or
// the shelf's) back from each frame the game draws, and the answer is the first frame after the
// release in which a tenth of the region changed; the page shows that frame within one frame
// (16.7 ms at 60 Hz) of the reading. So the figures are good to a frame, not to a screenshot's
// few tenths of a second. A click never answered within a minute counts as a minute, and is
// said; a buy that found the match over is not counted, and is made again in a new match.
//
// To reach the end screen the computer wins: a match where the player buys nothing ends in about
// 20 s at the game's pace (the game has no faster pace to ask for; handing it animation frames
// as fast as it asks ran no faster on a loaded 2-core machine, where drawing every frame is the
// limit). The page waits for it.
//
//   node bench/web_input_delay.mjs [RUNS] [ENGINES] [CASES]
//     after scripts/web build (and npm ci in tests/web); RUNS clicks of each kind under each
//     condition (default 5), ENGINES a comma-separated list (default chromium,webkit; firefox
//     works too), CASES one of credits, buy and replay or more (default all three).
// Prints each run's delay and, per engine, case and condition, the median and the worst.
import { spawn } from "node:child_process";
import { openSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const root = join(fileURLToPath(new URL(".", import.meta.url)), "..");
process.env.FRONTLINE_SITE_DIR ??= join(root, "build-web/site");
process.env.FRONTLINE_GAME_DIR ??= join(root, "build-web/game");
process.env.FRONTLINE_SCREEN_PLACES_JSON ??= join(root, "build-web/generated/screen_places.json");
const {
  openGamePage, waitFor, waitForPicture, evaluate, click, pagePoint, shootCanvas, showsPicture, frameWatch, watched,
  armAnswer, awaitAnswer, keepRegion, differingFromKept, BUTTONS, BUTTON_BOXES, RESERVE, BATTLEFIELD_TOLERANCE, WORK_DIR,
} = await import(join(root, "tests/web/lib.mjs"));

const runs = Number(process.argv[2] ?? 5);
const engines = (process.argv[3] ?? "chromium,webkit").split(",");
const cases = (process.argv[4] ?? "credits,buy,replay").split(",");
const ANSWER_SECONDS = 60;
const LEAD_MOVES = 500;
// A curto costs 25 and the money grows by one a step, two frames: past 70 frames since the match
// began or since the last buy, the money suffices.
const FRAMES_FOR_MONEY = 70;

// Runs in the page: a 1000 Hz mouse around a page point, dispatched as the browser dispatches
// moves to the canvas, in bursts at the page's timer pace to keep the rate.
function mouseStream() {
  window.frontlineMouse = {
    sent: 0,
    start(x, y) {
      const canvas = document.getElementById("canvas");
      const start = performance.now();
      const first = this.sent;
      this.timer = setInterval(() => {
        while (this.sent - first < performance.now() - start) {
          const n = ++this.sent;
          canvas.dispatchEvent(new MouseEvent("mousemove", {
            bubbles: true, cancelable: true, view: window, clientX: x + (n % 5) - 2, clientY: y + (n % 3) - 1,
          }));
        }
      }, 1);
    },
    stop() {
      clearInterval(this.timer);
    },
  };
}

const REGIONS = { credits: BUTTON_BOXES.credits, replay: BUTTON_BOXES.replay, shelf: RESERVE };
const BEFORE_LOAD = `(${mouseStream})();\n${frameWatch({ regions: REGIONS })}`;

// The machine loaded: two compressors that run until stopped.
const loads = new Set();
function stopLoad() {
  for (const job of loads) job.kill("SIGKILL");
  loads.clear();
}
process.on("exit", stopLoad);
for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => process.exit(130));

const CONDITIONS = [
  { name: "idle" },
  {
    name: "1000 Hz mouse",
    async beforeClick(page, x, y) {
      const at = await pagePoint(page, x, y);
      const sent = await evaluate(page, "frontlineMouse.sent");
      await evaluate(page, `frontlineMouse.start(${at.x}, ${at.y})`);
      await waitFor(`${LEAD_MOVES} mouse moves`, 30, async () => (await evaluate(page, "frontlineMouse.sent")) - sent >= LEAD_MOVES);
      await evaluate(page, "frontlineMouse.stop()");
    },
  },
  {
    name: "loaded",
    start() {
      for (let i = 0; i < 2; i++) {
        loads.add(spawn("xz", ["-9"], { stdio: [openSync("/dev/urandom", "r"), "ignore", "ignore"] }));
      }
    },
    stop: stopLoad,
  },
];

// One timed click at the button (x, y) under CONDITION, the region NAME armed; the delay in ms,
// or null when there was no answer and VOID says why the click could not have had one.
async function timedClick(page, condition, name, x, y, voided) {
  await condition.beforeClick?.(page, x, y);
  if (!(await armAnswer(page, name))) throw new Error(`no frame of ${name} drawn yet`);
  await click(page, x, y);
  try {
    return (await awaitAnswer(page, ANSWER_SECONDS)).delay;
  } catch {
    const why = await voided?.();
    console.log(`  no answer within ${ANSWER_SECONDS} s${why ? `: ${why}, not counted` : ""}`);
    return why ? null : ANSWER_SECONDS * 1000;
  }
}

// Waits until the frames drawn pass COUNT.
async function framesPast(page, count, what) {
  return waitFor(what, 120, async () => (await watched(page)).frames > count);
}

const END_PICTURES = ["img_perdeu.png", "img_ganhou.png"];
async function waitForEnd(page) {
  const shot = join(WORK_DIR, `end-${page.engine}.png`);
  return waitFor("the end screen", 300, async () => {
    await shootCanvas(page, shot);
    return END_PICTURES.some(picture => showsPicture(shot, picture));
  });
}

const results = [];
function report(engine, kase, condition, delays) {
  const sorted = [...delays].sort((a, b) => a - b);
  const median = sorted.length % 2 ? sorted[(sorted.length - 1) / 2] : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
  results.push(`${engine.padEnd(8)} ${kase.padEnd(8)} ${condition.padEnd(14)} median ${median.toFixed(1).padStart(8)} ms  worst ${sorted.at(-1).toFixed(1).padStart(8)} ms  (${delays.length} runs)`);
  console.log(results.at(-1));
}

// RUNS timed clicks under each of CONDITIONS: READY (resolves when the screen takes a click),
// the click on BUTTON with the region NAME armed, then AFTER (back to where READY begins).
async function measure(page, kase, name, button, { ready, after, voided }, conditions = CONDITIONS) {
  for (const condition of conditions) {
    condition.start?.();
    try {
      const delays = [];
      while (delays.length < runs) {
        await ready(page, condition);
        const delay = await timedClick(page, condition, name, ...button, voided);
        if (delay === null) continue;
        delays.push(delay);
        console.log(`  ${page.engine} ${kase} ${condition.name} run ${delays.length}: ${delay.toFixed(1)} ms`);
        await after?.(page, condition);
      }
      report(page.engine, kase, condition.name, delays);
    } finally {
      condition.stop?.();
    }
  }
}

for (const engine of engines) {
  const page = await openGamePage({ engine, beforeLoad: BEFORE_LOAD });
  try {
    await waitForPicture(page, "img_menu.png", 120);
    if (cases.includes("credits")) {
      await measure(page, "credits", "credits", BUTTONS.credits, {
        ready: () => waitForPicture(page, "img_menu.png", 120),
        after: async () => {
          await waitForPicture(page, "img_creditos.png", 30);
          await click(page, ...BUTTONS.back);
        },
      });
    }
    if (!cases.includes("buy") && !cases.includes("replay")) continue;

    let lastBuy;
    const [, , w, h] = RESERVE;
    // The computer wins, and the end screen shows.
    const toEndScreen = async () => {
      const started = Date.now();
      await waitForEnd(page);
      console.log(`  the match ended after ${((Date.now() - started) / 1000).toFixed(0)} s`);
    };
    const newMatch = async () => {
      await waitForPicture(page, "img_fundo.jpg", 30, BATTLEFIELD_TOLERANCE);
      await keepRegion(page, "shelf");
      lastBuy = (await watched(page)).frames;
    };
    const buying = {
      // The money for a curto, and its place on the shelf free: a bought troop waits there until
      // the lane has room, and the match may have ended; then a match of its own.
      ready: async () => {
        const shot = join(WORK_DIR, `match-${page.engine}.png`);
        await shootCanvas(page, shot);
        try {
          if (!showsPicture(shot, "img_fundo.jpg", BATTLEFIELD_TOLERANCE)) throw new Error("the match has ended");
          await waitFor("an empty reserve shelf", 20, async () => (await differingFromKept(page, "shelf")) * 100 < w * h);
        } catch {
          if (showsPicture(shot, "img_fundo.jpg", BATTLEFIELD_TOLERANCE)) await toEndScreen();
          await click(page, ...BUTTONS.replay);
          await newMatch();
        }
        await framesPast(page, lastBuy + FRAMES_FOR_MONEY, "the money for a buy");
      },
      after: async () => {
        lastBuy = (await watched(page)).frames;
      },
      // The match may end between the look and the click.
      voided: async () => {
        const shot = join(WORK_DIR, `match-${page.engine}.png`);
        await shootCanvas(page, shot);
        return END_PICTURES.some(picture => showsPicture(shot, picture)) && "the match had ended";
      },
    };
    const replaying = { ready: toEndScreen, after: newMatch };
    await click(page, ...BUTTONS.play);
    await newMatch();
    // Each condition's buys in a match of their own: its replays give the next condition's.
    for (const condition of CONDITIONS) {
      if (cases.includes("buy")) await measure(page, "buy", "shelf", BUTTONS.buyCurto, buying, [condition]);
      if (cases.includes("replay")) await measure(page, "replay", "replay", BUTTONS.replay, replaying, [condition]);
    }
  } finally {
    await page.close();
  }
}
console.log(results.join("\n"));
process.exit(0);
