// How long a visitor on a slow link waits for each screen of the game on a cold first visit: the
// first picture, the title menu (and how long after the intro's last picture it came) and the
// battlefield after a click on PLAY, at 10 and at 4 Mbit/s down (a phone on a weak signal), 60 ms
// latency, in a fresh headless Chromium with no cache and no service worker. It also lists when
// each data file arrived and when the game asked for it, which shows what the game waits for.
// A benchmark, not a test: the times depend on this machine's processor too.
//
//   node bench/web_slow_link.mjs [RUNS] [SITE_DIR]     after scripts/web test (which installs the
//                                                       driver); SITE_DIR defaults to build-web/site
//
// The screens are told apart after the run, from the frames Chromium's screencast sent while it
// ran (each with the time it was drawn), compared with the game's pictures: nothing is compared
// while the game loads, so the measuring takes no processor time from it but the frames' encoding.
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = join(fileURLToPath(new URL(".", import.meta.url)), "..");
const runs = Number(process.argv[2] ?? 3);
process.env.FRONTLINE_SITE_DIR = resolve(process.argv[3] ?? join(root, "build-web/site"));
process.env.FRONTLINE_GAME_DIR ??= join(root, "build-web/game");
process.env.FRONTLINE_BUTTONS_JSON ??= join(root, "build-web/generated/buttons.json");
const { openGamePage, waitFor, evaluate, showsPicture, click, slowLink, BUTTONS, BATTLEFIELD_TOLERANCE } =
  await import(join(root, "tests/web/lib.mjs"));

const LINKS = [["10 Mbit/s", 10e6], ["4 Mbit/s", 4e6]];
const LATENCY_MS = 60;

// Before the page's scripts: when the first picture came, and when the game asked for each data
// file (the page's hooks, wrapped as its Module object is assigned).
const WATCH = `window.frontlineBench = { firstPicture: null, asked: {} };
Object.defineProperty(window, "Module", { configurable: true, set(module) {
  delete window.Module;
  const shown = module.onFirstPicture;
  module.onFirstPicture = () => { frontlineBench.firstPicture = performance.now(); shown(); };
  for (const hook of ["frontlineDataFileOnItsWay", "frontlineDataFileStored"]) {
    const asked = module[hook];
    if (!asked) continue;
    module[hook] = path => {
      const name = String(path).replace(/^(\\.?\\/)+/, "");
      if (!(name in frontlineBench.asked)) frontlineBench.asked[name] = performance.now();
      return asked(path);
    };
  }
  window.Module = module;
} });`;

// When each data file's answer ended, from the page's resource timing.
const ARRIVALS = `Object.fromEntries(performance.getEntriesByType("resource")
  .filter(e => e.name.includes("/data/")).map(e => [decodeURIComponent(e.name.split("/data/")[1]), e.responseEnd]))`;

// Whether FRAME (a screencast frame of the whole viewport, where the canvas shows at 900 x 500
// at its top) shows ASSET; the canvas is left in FILE.
function shows(frame, file, asset) {
  writeFileSync(file, Buffer.from(frame.data, "base64"));
  const run = spawnSync("/usr/bin/convert", [file, "-crop", "900x500+0+0", "+repage", file]);
  if (run.status !== 0) throw new Error(`convert failed: ${run.stderr}`);
  return showsPicture(file, asset, asset === "img_fundo.jpg" ? BATTLEFIELD_TOLERANCE : 30);
}

function allBlack(file) {
  const run = spawnSync("/usr/bin/convert", [file, "-format", "%[fx:maxima]", "info:"], { encoding: "utf8" });
  return Number.parseFloat(run.stdout) < 0.08;
}

function seconds(ms) {
  return ms === null || ms === undefined ? "—" : (ms / 1000).toFixed(2);
}

async function oneRun(bitsPerSecond, work) {
  const page = await openGamePage({ beforeLoad: WATCH });
  const frames = [];
  try {
    const cdp = await slowLink(page, bitsPerSecond, LATENCY_MS);
    cdp.on("Page.screencastFrame", frame => {
      frames.push({ at: frame.metadata.timestamp * 1000, data: frame.data });
      cdp.send("Page.screencastFrameAck", { sessionId: frame.sessionId }).catch(() => {});
    });
    await cdp.send("Page.startScreencast", { format: "jpeg", quality: 80, everyNthFrame: 2 });
    await page.tab.reload({ waitUntil: "domcontentloaded" });
    const origin = await evaluate(page, "performance.timeOrigin");
    const fromStart = at => at - origin;

    // The menu, seen in the latest frame now and then, so that PLAY is clicked once it shows.
    const latest = join(work, "latest.png");
    const showing = asset => frames.length > 0 && shows(frames[frames.length - 1], latest, asset);
    await waitFor("the title menu", 300, async () => { await new Promise(done => setTimeout(done, 400)); return showing("img_menu.png"); });
    const clicked = Date.now();
    await click(page, ...BUTTONS.play);
    await waitFor("the battlefield", 120, async () => { await new Promise(done => setTimeout(done, 400)); return showing("img_fundo.jpg"); });
    await cdp.send("Page.stopScreencast");
    const seen = await evaluate(page, "window.frontlineBench");
    const arrivals = await evaluate(page, ARRIVALS);

    // Afterwards: each frame told apart.
    const kinds = frames.map((frame, i) => {
      const file = join(work, `frame-${i}.png`);
      const menu = shows(frame, file, "img_menu.png");
      const battlefield = !menu && frame.at >= clicked && shows(frame, file, "img_fundo.jpg");
      const black = !menu && !battlefield && allBlack(file);
      rmSync(file);
      return { at: fromStart(frame.at), menu, battlefield, black };
    });
    const menuIndex = kinds.findIndex(k => k.menu);
    const menu = kinds[menuIndex]?.at ?? null;
    // The intro's last picture: the last frame before the menu that is not all black.
    let introEnd = null;
    for (let i = menuIndex - 1; i >= 0; i--) {
      if (!kinds[i].black) {
        introEnd = kinds[i + 1]?.at ?? null;
        break;
      }
    }
    const battlefield = kinds.find(k => k.battlefield)?.at ?? null;
    return { firstPicture: seen.firstPicture, introEnd, menu, play: fromStart(clicked), battlefield, asked: seen.asked, arrivals };
  } finally {
    await page.close();
  }
}

const work = mkdtempSync(join(tmpdir(), "frontline-bench-"));
console.log(`site: ${process.env.FRONTLINE_SITE_DIR}; ${LATENCY_MS} ms latency, cold first visit; times in seconds from navigation`);
try {
  for (const [name, bits] of LINKS) {
    for (let run = 1; run <= runs; run++) {
      const r = await oneRun(bits, work);
      console.log(`${name} run ${run}: first picture ${seconds(r.firstPicture)}, intro's last picture ${seconds(r.introEnd)}, ` +
        `title menu ${seconds(r.menu)} (${seconds(r.menu - r.introEnd)} after the intro), PLAY clicked ${seconds(r.play)}, ` +
        `battlefield ${seconds(r.battlefield)} (${seconds(r.battlefield - r.play)} after PLAY)`);
      if (process.env.FRONTLINE_BENCH_FILES) {
        for (const [file, at] of Object.entries(r.arrivals).sort((a, b) => a[1] - b[1])) {
          console.log(`    ${file}: arrived ${seconds(at)}, asked for ${seconds(r.asked[file])}`);
        }
      }
    }
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
process.exit(0);
