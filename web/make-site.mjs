// Finishes the browser build's static site after the link has put frontline.js and
// frontline.wasm into it:
//
//   node web/make-site.mjs SITE_DIR GAME_DIR
//
//   data/           the game's data files (from GAME_DIR), each fetched by the page on its own:
//                   those of web/start-up-files.txt at once, the rest once the first picture is up;
//                   the font reduced to the characters the game draws with it (below)
//   icons/          the game's icon (assets/icon) for the browser tab and the home screen
//   manifest.webmanifest, index.html (from web/index.html with the page's script bundled into it
//                   from the modules of web/page/, told the data files and their sizes)
//   sw.js           the service worker (from web/sw.js), told the build's id and every file of
//                   the site with its SHA-256, so that it keeps exactly this build
//   *.br, *.gz      Brotli and gzip copies of every file that compresses, for servers that send
//                   precompressed files (web/serve.mjs does)
//
// The build id is a hash of every file the service worker keeps and of the worker's own source:
// a build that changes nothing keeps its id, and any change gives a new one. (A new worker under
// an old id would fill the cache that the running worker serves from, and delete it if a file
// failed to arrive.)
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { basename, dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { bundlePage } from "./bundle-page.mjs";

const webDir = dirname(fileURLToPath(import.meta.url));
const sourceDir = join(webDir, "..");
const [siteDir, gameDir] = process.argv.slice(2);
if (!siteDir || !gameDir) {
  console.error("usage: node web/make-site.mjs SITE_DIR GAME_DIR");
  process.exit(2);
}

const DATA_FILE = /\.(png|jpg|ttf|ogg)$/;
// Types that shrink when compressed; pictures and music are compressed already.
const COMPRESSIBLE = /\.(html|js|mjs|wasm|json|webmanifest|svg|ttf|txt|css)$/;
// The icon sizes of assets/icon that browsers ask a page for: the tab (32, 48), the home screen
// and the installed app (128 and up; the SVG serves every other size).
const ICONS = ["frontline-32.png", "frontline-48.png", "frontline-64.png", "frontline-128.png",
  "frontline-256.png", "frontline.svg"];

// The font (the game's one .ttf) is the largest file the start-up opens (709 KB, 285 KB with
// Brotli), yet the game draws only numbers with it: the money, the bases' hit points and the
// reserve's countdowns ("%d") and the match time ("%d:%d"), in render/SafeDraw.cpp. The site
// carries the font with just those characters' glyphs (and .notdef), a few KB; their outlines,
// hinting and metrics are kept, so FreeType draws them with the same pixels at the game's sizes
// (10, 13 and 30), and so are all the name records (the copyright and the licence). Debian's
// fontTools does the subsetting (web/subset-font.py), keeping the font's time stamp so that the
// build id stays put; tests/web/font_test.mjs compares the two fonts' drawings.
const FONT_CHARACTERS = "0123456789-:";

function subsetFont(source, target) {
  const run = spawnSync("/usr/bin/python3", [join(webDir, "subset-font.py"), source, target, FONT_CHARACTERS], { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`subsetting ${source} failed (install python3-fonttools): ${run.stderr}`);
}

function listFiles(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap(entry => {
    const path = join(dir, entry.name);
    return entry.isDirectory() ? listFiles(path) : [path];
  });
}

// ---- the data files
const dataDir = join(siteDir, "data");
// What earlier builds left: the data package of the days before data/.
rmSync(join(siteDir, "frontline.data"), { force: true });
rmSync(dataDir, { recursive: true, force: true });
mkdirSync(dataDir, { recursive: true });
const dataNames = readdirSync(gameDir).filter(name => DATA_FILE.test(name)).sort();
for (const name of dataNames) {
  if (name.endsWith(".ttf")) subsetFont(join(gameDir, name), join(dataDir, name));
  else copyFileSync(join(gameDir, name), join(dataDir, name));
}

const startUp = readFileSync(join(webDir, "start-up-files.txt"), "utf8").split("\n")
  .map(line => line.trim()).filter(line => line && !line.startsWith("#"));
for (const name of startUp) {
  if (!dataNames.includes(name)) throw new Error(`web/start-up-files.txt names ${name}, which is not a data file`);
}
// The start-up's files in the order the game opens them, then the rest from the smallest up:
// the troops' and the menu's pictures before the music.
const sizeOf = name => statSync(join(dataDir, name)).size;
const later = dataNames.filter(name => !startUp.includes(name)).sort((a, b) => sizeOf(a) - sizeOf(b) || a.localeCompare(b));
const dataFiles = [
  ...startUp.map(name => ({ name, size: sizeOf(name), startUp: true })),
  ...later.map(name => ({ name, size: sizeOf(name), startUp: false })),
];

// ---- icons and manifest
const iconDir = join(siteDir, "icons");
rmSync(iconDir, { recursive: true, force: true });
mkdirSync(iconDir, { recursive: true });
for (const icon of ICONS) copyFileSync(join(sourceDir, "assets/icon", icon), join(iconDir, icon));
const manifest = {
  name: "Frontline",
  short_name: "Frontline",
  description: "A single-player lane battle: buy troops, hold the lane, bring down the enemy base.",
  start_url: "./",
  scope: "./",
  display: "fullscreen",
  orientation: "landscape",
  background_color: "#1d1f21",
  theme_color: "#1d1f21",
  icons: [
    ...ICONS.filter(icon => icon.endsWith(".png")).map(icon => {
      const size = icon.match(/-(\d+)\.png$/)[1];
      return { src: `icons/${icon}`, sizes: `${size}x${size}`, type: "image/png" };
    }),
    { src: "icons/frontline.svg", sizes: "any", type: "image/svg+xml" },
  ],
};
writeFileSync(join(siteDir, "manifest.webmanifest"), JSON.stringify(manifest, null, 2) + "\n");

// ---- the page
const wasmSize = statSync(join(siteDir, "frontline.wasm")).size;

// The page's script, bundled from its parts (web/bundle-page.mjs).
const page = bundlePage(readFileSync(join(webDir, "index.html"), "utf8"), join(webDir, "page"));
const SITE_MARK = "/*site*/null";
if (!page.includes(SITE_MARK)) throw new Error(`the page lacks ${SITE_MARK} (web/page/page.js says what the site is)`);
writeFileSync(join(siteDir, "index.html"),
  page.replace(SITE_MARK, JSON.stringify({ wasmSize, dataFiles })));

// ---- the service worker, told every file it keeps
for (const stale of listFiles(siteDir).filter(path => /\.(br|gz)$/.test(path))) rmSync(stale);
const kept = listFiles(siteDir).map(path => relative(siteDir, path).split("\\").join("/"))
  .filter(path => path !== "sw.js").sort();
const worker = readFileSync(join(webDir, "sw.js"), "utf8");
const build = createHash("sha256").update(worker);
const files = kept.map(path => {
  const bytes = readFileSync(join(siteDir, path));
  const digest = createHash("sha256").update(bytes).digest();
  build.update(`${path}\0${digest.toString("hex")}\n`);
  return { url: path === "index.html" ? "./" : path, integrity: `sha256-${digest.toString("base64")}` };
});
const buildId = build.digest("hex").slice(0, 16);
const WORKER_MARK = "/*build*/null";
if (!worker.includes(WORKER_MARK)) throw new Error(`web/sw.js lacks ${WORKER_MARK}`);
writeFileSync(join(siteDir, "sw.js"), worker.replace(WORKER_MARK, JSON.stringify({ id: buildId, files })));

// ---- precompressed copies, kept only where they save something worth a header
let compressed = 0;
for (const path of listFiles(siteDir).filter(path => COMPRESSIBLE.test(path))) {
  const bytes = readFileSync(path);
  const brotli = brotliCompressSync(bytes, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      [constants.BROTLI_PARAM_LGWIN]: 24,
    },
  });
  const gzip = gzipSync(bytes, { level: 9 });
  for (const [suffix, copy] of [[".br", brotli], [".gz", gzip]]) {
    if (copy.length < bytes.length * 0.95) {
      writeFileSync(path + suffix, copy);
      compressed++;
    }
  }
}
console.log(`site: build ${buildId}, ${files.length} files kept by the service worker, ${dataFiles.length} data files ` +
  `(${startUp.length} before the first picture), ${compressed} precompressed copies; ${basename(siteDir)}/`);
