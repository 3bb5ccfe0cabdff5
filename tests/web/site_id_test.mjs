// The site's build id (web/make-site.mjs), which names the service worker's cache of the site: a
// rebuild that changes nothing keeps it, so players keep their offline copy, and a change to
// anything the worker serves, or to the worker itself, gives a new one, so that a new build never
// lands in an older build's cache. A new worker under an old id would refill, and on a failed
// download delete, the very cache that players' running worker answers from. No browser: the
// site is made by web/make-site.mjs from a copy of the page's sources, in a folder of its own.
import { spawnSync } from "node:child_process";
import { appendFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const GAME_DIR = process.env.FRONTLINE_GAME_DIR;
if (!GAME_DIR) throw new Error("FRONTLINE_GAME_DIR must be set");
const source = join(fileURLToPath(new URL(".", import.meta.url)), "../..");

const root = mkdtempSync(join(tmpdir(), "frontline-site-id-"));
try {
  // The page's sources where make-site.mjs looks for them (beside itself, its parts in page/,
  // and ../assets/icon), the game's data files, and a linked game (make-site only reads the code's
  // size).
  const web = join(root, "web");
  mkdirSync(web);
  for (const name of ["make-site.mjs", "bundle-page.mjs", "subset-font.py", "sw.js", "index.html", "start-up-files.txt", "page"]) {
    cpSync(join(source, "web", name), join(web, name), { recursive: true });
  }
  cpSync(join(source, "assets/icon"), join(root, "assets/icon"), { recursive: true });
  const game = join(root, "game");
  mkdirSync(game);
  for (const name of readdirSync(GAME_DIR).filter(name => /\.(png|jpg|ttf|ogg)$/.test(name))) {
    cpSync(join(GAME_DIR, name), join(game, name));
  }
  const site = join(root, "site");
  mkdirSync(site);
  writeFileSync(join(site, "frontline.js"), "// the game's glue\n");
  writeFileSync(join(site, "frontline.wasm"), "\0asm the game's code");

  const buildId = () => {
    const run = spawnSync("node", [join(web, "make-site.mjs"), site, game], { encoding: "utf8" });
    if (run.status !== 0) throw new Error(`make-site failed: ${run.stderr}`);
    const worker = readFileSync(join(site, "sw.js"), "utf8");
    const id = worker.match(/"id":"([0-9a-f]{16})"/);
    if (!id) throw new Error(`no build id in the site's sw.js: ${worker.slice(0, 200)}`);
    return id[1];
  };

  //  what changes before the rebuild                        a new id?
  const cases = [
    ["nothing", () => {}, false],
    ["the service worker's source, a comment alone", () => appendFileSync(join(web, "sw.js"), "// a note\n"), true],
    ["the page", () => appendFileSync(join(web, "index.html"), "<!-- a note -->\n"), true],
    ["a script of the page", () => appendFileSync(join(web, "page", "touch.js"), "// a note\n"), true],
    ["the game's code", () => appendFileSync(join(site, "frontline.wasm"), "more code"), true],
    ["a data file", () => appendFileSync(join(game, "img_creditos.png"), "\0"), true],
    ["nothing, again", () => {}, false],
  ];
  const failures = [];
  let id = buildId();
  for (const [what, change, renamed] of cases) {
    change();
    const next = buildId();
    if ((next !== id) !== renamed) {
      failures.push(`after a change of ${what} the build id ${next === id ? "stayed" : "changed"} (${id} -> ${next})`);
    }
    id = next;
  }
  if (failures.length) {
    console.error(`web site id: FAILED:\n  ${failures.join("\n  ")}`);
    process.exitCode = 1;
  } else {
    console.log(`web site id: passed (${cases.length} rebuilds: the id stays when nothing changed, and changes with the worker, the page, its scripts, the code and a data file)`);
  }
} finally {
  rmSync(root, { recursive: true, force: true });
}
