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
// The screens are told apart in screenshots of the canvas taken one after another (a few a
// second, each compared with the game's pictures as it comes): the times are good to a
// screenshot's interval, and the screenshots take some processor time from the game.
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = join(fileURLToPath(new URL(".", import.meta.url)), "..");
const runs = Number(process.argv[2] ?? 3);
process.env.FRONTLINE_SITE_DIR = resolve(process.argv[3] ?? join(root, "build-web/site"));
process.env.FRONTLINE_GAME_DIR ??= join(root, "build-web/game");
process.env.FRONTLINE_SCREEN_PLACES_JSON ??= join(root, "build-web/generated/screen_places.json");
const { openGamePage, waitFor, evaluate, click, slowLink, shootCanvas, showsPicture, BUTTONS, BATTLEFIELD_TOLERANCE, WORK_DIR } =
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

function seconds(ms) {
  return ms === null || ms === undefined ? "—" : (ms / 1000).toFixed(2);
}

function allBlack(shot) {
  const run = spawnSync("/usr/bin/convert", [shot, "-format", "%[fx:maxima]", "info:"], { encoding: "utf8" });
  return Number.parseFloat(run.stdout) < 0.08;
}

// One cold visit over a link of BITS a second: screenshots of the canvas one after another, each
// with the time it was taken, the menu and the battlefield looked for as they come.
async function oneRun(bitsPerSecond, work) {
  const page = await openGamePage({ beforeLoad: WATCH });
  const shots = [];
  try {
    await slowLink(page, bitsPerSecond, LATENCY_MS);
    await page.tab.reload({ waitUntil: "domcontentloaded" });
    const origin = await evaluate(page, "performance.timeOrigin");
    const shoot = async () => {
      const before = Date.now();
      const file = await shootCanvas(page, join(work, `shot-${shots.length}.png`));
      const shot = { at: (before + Date.now()) / 2 - origin, file };
      shots.push(shot);
      return shot;
    };
    const menu = await waitFor("the title menu", 300, async () => {
      const shot = await shoot();
      return showsPicture(shot.file, "img_menu.png", 30) && shot;
    });
    const clicked = Date.now() - origin;
    await click(page, ...BUTTONS.play);
    const battlefield = await waitFor("the battlefield", 120, async () => {
      const shot = await shoot();
      return showsPicture(shot.file, "img_fundo.jpg", BATTLEFIELD_TOLERANCE) && shot;
    });
    const seen = await evaluate(page, "window.frontlineBench");
    const arrivals = await evaluate(page, ARRIVALS);
    // The intro ends on black: its last picture went at the first black screenshot after the
    // last one that is not black, before the menu.
    const menuIndex = shots.indexOf(menu);
    let introEnd = null;
    for (let i = menuIndex - 1; i >= 0; i--) {
      if (!allBlack(shots[i].file)) {
        introEnd = shots[i + 1].at;
        break;
      }
    }
    return { firstPicture: seen.firstPicture, introEnd, menu: menu.at, play: clicked, battlefield: battlefield.at,
      asked: seen.asked, arrivals, shots: shots.length };
  } finally {
    for (const shot of shots) rmSync(shot.file, { force: true });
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
        `battlefield ${seconds(r.battlefield)} (${seconds(r.battlefield - r.play)} after PLAY); ${r.shots} screenshots`);
      if (process.env.FRONTLINE_BENCH_FILES) {
        for (const [file, at] of Object.entries(r.arrivals).sort((a, b) => a[1] - b[1])) {
          console.log(`    ${file}: arrived ${seconds(at)}, asked for ${seconds(r.asked[file])}`);
        }
      }
    }
  }
} finally {
  rmSync(work, { recursive: true, force: true });
  rmSync(WORK_DIR, { recursive: true, force: true });
}
process.exit(0);
