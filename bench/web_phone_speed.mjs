// How fast a match plays on a phone's slower processor: the built site in headless Chromium
// with the page's thread slowed 1, 4 and 6 times (the DevTools protocol's CPU throttling, which
// puppeteer calls emulateCPUThrottling), a fresh page for each. Once the match's battlefield shows
// and 40 of its frames have passed at full speed, the thread is slowed, 20 more frames are let
// pass, and the next 120 of the match's frames (60 steps) are watched. For each slowing it prints
// the medians over the runs of:
//   steps a second     by the page's clock: the battlefield's background, drawn once in each of
//                      the game's frames (two a step, as tests/web/pace_test.mjs counts it),
//                      halved; the game's goal is 30
//   frames a second    the page's animation frames, by the page's clock
//   thread ms/frame    the page's thread time in each animation frame, by the page's clock: from
//                      the frame's first callback until the game asks for the next frame (it
//                      draws and flips in between) or the frame's task ends
//   tasks ms/frame     the renderer's main thread busy with any task (the DevTools protocol's
//                      TaskDuration), per animation frame
// and, from one more page at full speed whose every WebGL call is counted (which slows it, so
// that its speed is not taken), the GL calls per frame of the match by name, those that make the
// thread wait for the GPU marked with *.
//
// Both ways Chromium can put the page together are measured: "gpu" compositing (on its GPU
// process, here SwiftShader, as on a phone) and "software" compositing (the browser tests'
// Chromium, started with --disable-gpu), which reads each frame of the canvas back from WebGL on
// the page's thread. FRONTLINE_BENCH_COMPOSITING=gpu or =software measures one. With several
// sites (e.g. one built from an older commit) their runs take turns, so that a loaded machine
// weighs on each alike.
//
//   node bench/web_phone_speed.mjs [RUNS] [SITE_DIR...]    after scripts/web build and npm ci in
//                                                           tests/web; RUNS defaults to 3, SITE_DIR
//                                                           to build-web/site
//
// A benchmark, not a test: the numbers depend on this machine and on what else runs on it.
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = join(fileURLToPath(new URL(".", import.meta.url)), "..");
const runs = Number(process.argv[2] ?? 3);
const sites = process.argv.length > 3 ? process.argv.slice(3).map(site => resolve(site)) : [join(root, "build-web/site")];
process.env.FRONTLINE_SITE_DIR ??= sites[0];
process.env.FRONTLINE_GAME_DIR ??= join(root, "build-web/game");
process.env.FRONTLINE_SCREEN_PLACES_JSON ??= join(root, "build-web/generated/screen_places.json");
const { openGamePage, waitFor, waitForPicture, click, glCount, glBetween, FRAME_CLOCK, WEBGL_CALLS, BUTTONS, BATTLEFIELD_TOLERANCE } =
  await import(join(root, "tests/web/lib.mjs"));

const SLOWINGS = [1, 4, 6];
const COMPOSITING = process.env.FRONTLINE_BENCH_COMPOSITING;
const WAYS = COMPOSITING ? [COMPOSITING] : ["gpu", "software"];
const FULL_SPEED_FRAMES = 40;
const SETTLE_FRAMES = 20;
const WATCHED_FRAMES = 120;
const WAITING = new Set(["getError", "readPixels", "finish", "checkFramebufferStatus", "getBufferSubData", "clientWaitSync"]);

// One page of SITE composited the WAY given, its match watched with the thread slowed RATE times
// (SCRIPT: FRAME_CLOCK, or WEBGL_CALLS to count every call).
async function matchAt(site, way, rate, script = FRAME_CLOCK) {
  const page = await openGamePage({ beforeLoad: script, site, gpuCompositing: way === "gpu" });
  try {
    await waitForPicture(page, "img_menu.png", 180);
    await click(page, ...BUTTONS.play);
    await waitForPicture(page, "img_fundo.jpg", 60, BATTLEFIELD_TOLERANCE);
    const start = await glCount(page);
    const frames = async (count, from) => waitFor(`${count} frames of the match`, 300, async () => {
      const now = await glCount(page);
      return now.backgrounds - from.backgrounds >= count && now;
    });
    const fullSpeed = await frames(FULL_SPEED_FRAMES, start);
    const cdp = await page.tab.createCDPSession();
    await cdp.send("Performance.enable");
    await page.tab.emulateCPUThrottling(rate);
    const from = await frames(SETTLE_FRAMES, fullSpeed);
    const taskTime = async () => (await cdp.send("Performance.getMetrics")).metrics.find(m => m.name === "TaskDuration").value;
    const tasksBefore = await taskTime();
    const to = await frames(WATCHED_FRAMES, from);
    const tasks = (await taskTime()) - tasksBefore;
    const seen = glBetween(from, to);
    return {
      steps: seen.backgrounds / 2 / (seen.ms / 1000),
      frames: seen.frames / (seen.ms / 1000),
      thread: seen.busy / seen.frames,
      tasks: tasks * 1000 / seen.frames,
      calls: Object.fromEntries(Object.entries(seen.calls).map(([name, count]) => [name, count / seen.backgrounds])),
    };
  } finally {
    await page.close();
  }
}

const median = values => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const line = result => `${result.steps.toFixed(1)} steps a second, ${result.frames.toFixed(1)} frames a second, ` +
  `thread ${result.thread.toFixed(1)} ms/frame, tasks ${result.tasks.toFixed(1)} ms/frame`;

const seen = new Map();
const key = (site, way, rate) => `${site} ${way} ${rate}`;
for (let run = 1; run <= runs; run++) {
  for (const way of WAYS) {
    for (const rate of SLOWINGS) {
      for (const site of sites) {
        const result = await matchAt(site, way, rate);
        if (!seen.has(key(site, way, rate))) seen.set(key(site, way, rate), []);
        seen.get(key(site, way, rate)).push(result);
        console.log(`run ${run}, ${way} compositing, ${rate}x slower, ${site}: ${line(result)}`);
      }
    }
  }
}
for (const site of sites) {
  console.log(`\n${site}, medians of ${runs} run(s):`);
  for (const way of WAYS) {
    for (const rate of SLOWINGS) {
      const results = seen.get(key(site, way, rate));
      const middle = field => median(results.map(result => result[field]));
      console.log(`  ${way} compositing, ${rate}x slower: ${line({ steps: middle("steps"), frames: middle("frames"), thread: middle("thread"), tasks: middle("tasks") })}`);
    }
  }
  const { calls } = await matchAt(site, WAYS[0], 1, WEBGL_CALLS);
  console.log(`  GL calls per frame of the match (* waits for the GPU): ` + Object.entries(calls).sort((a, b) => b[1] - a[1])
    .map(([name, count]) => `${name}${WAITING.has(name) ? "*" : ""} ${count.toFixed(2)}`).join(", "));
}
process.exit(0);
