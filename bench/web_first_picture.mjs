// How long a visitor waits for the game's first picture on a 10 Mbit/s line, and how many bytes
// come before it: the built site served by web/serve.mjs (precompressed copies and all) to a
// fresh headless Chromium whose network is held to 10 Mbit/s down, 5 Mbit/s up, 20 ms latency.
// A benchmark, not a test: the time depends on this machine's processor too (compiling the
// code, decoding the pictures), the bytes do not.
//
//   node bench/web_first_picture.mjs [RUNS]     after scripts/web build (and npm ci in tests/web)
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const root = join(fileURLToPath(new URL(".", import.meta.url)), "..");
process.env.FRONTLINE_SITE_DIR ??= join(root, "build-web/site");
process.env.FRONTLINE_GAME_DIR ??= join(root, "build-web/game");
process.env.FRONTLINE_SCREEN_PLACES_JSON ??= join(root, "build-web/generated/screen_places.json");
const { openGamePage, waitFor, evaluate, slowLink } = await import(join(root, "tests/web/lib.mjs"));

const WATCH = `window.frontlineFirst = null;
Object.defineProperty(window, "Module", { configurable: true, set(module) {
  delete window.Module;
  const shown = module.onFirstPicture;
  module.onFirstPicture = () => { window.frontlineFirst = performance.now(); shown(); };
  window.Module = module;
} });`;

const runs = Number(process.argv[2] ?? 3);
for (let run = 1; run <= runs; run++) {
  const page = await openGamePage({ beforeLoad: WATCH });
  try {
    await slowLink(page, 10e6, 20);
    await page.tab.reload({ waitUntil: "domcontentloaded" });
    const ms = await waitFor("the first picture", 120, () => evaluate(page, "window.frontlineFirst"));
    const bytes = await evaluate(page, `[...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")]
      .filter(e => e.startTime < window.frontlineFirst).reduce((sum, e) => sum + e.transferSize, 0)`);
    console.log(`run ${run}: first picture after ${(ms / 1000).toFixed(2)} s, ${bytes} bytes before it`);
  } finally {
    await page.close();
  }
}
process.exit(0);
