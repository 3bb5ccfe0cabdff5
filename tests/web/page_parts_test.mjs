// The page's script as web/bundle-page.mjs bundles it from the parts of web/page/: every part
// once, and a build stopped, naming the fault, when the parts do not say truly what they share
// (an import that its part does not export, a name taken twice, a circle of imports, a module
// form the bundler does not know, such as an export whose later changes an import's copy would
// miss). Each case changes one line of a copy of the parts. No browser.
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { bundlePage } from "../../web/bundle-page.mjs";

const web = fileURLToPath(new URL("../../web", import.meta.url));
const index = readFileSync(join(web, "index.html"), "utf8");
const partNames = readdirSync(join(web, "page")).filter(name => name.endsWith(".js")).sort();

// What the parts say: the part changed, its line as it is and as changed, and what the build
// stops with (none: it bundles them).
const CASES = [
  ["as they are", null, null, null, null],
  ["an import that its part does not export", "touch.js", `import { canvas } from "./page.js";`, `import { canvas, stage } from "./page.js";`, /page\/touch\.js imports stage from page\.js, which does not export it/],
  ["a part's own name that an import takes", "touch.js", "var finger = null;", "var canvas = null;", /Identifier 'canvas' has already been declared/],
  ["two parts exporting one name", "data-loader.js", "export function settled(", "export function showEnded() {}\nexport function settled(", /both export showEnded/],
  ["a circle of imports", "page.js", "export const SITE", `import "./touch.js";\nexport const SITE`, /round a circle: main\.js -> .*page\.js -> touch\.js -> page\.js/],
  ["an import under another name", "touch.js", `import { canvas } from "./page.js";`, `import { canvas as board } from "./page.js";`, /cannot import "canvas as board"/],
  ["an export that may change later", "game-end.js", "var gameOver = false;", "export var gameOver = false;", /page\/game-end\.js: cannot bundle "export var gameOver = false;"/],
  ["a default export", "emscripten-module.js", "window.Module = Module;", "export default Module;", /cannot bundle "export default Module;"/],
];

const root = mkdtempSync(join(tmpdir(), "frontline-page-parts-"));
const failures = [];
try {
  for (const [what, part, line, changed, stops] of CASES) {
    const parts = join(root, what.replace(/\W+/g, "-"), "page");
    cpSync(join(web, "page"), parts, { recursive: true });
    if (part) {
      const text = readFileSync(join(parts, part), "utf8");
      if (!text.includes(line)) throw new Error(`web/page/${part} no longer has the line the case "${what}" changes: ${line}`);
      writeFileSync(join(parts, part), text.replace(line, changed));
    }
    let page = null;
    let error = null;
    try {
      page = bundlePage(index, parts);
    } catch (thrown) {
      error = thrown;
    }
    if (stops) {
      if (!error) failures.push(`${what}: the page was bundled`);
      else if (!stops.test(error.message)) failures.push(`${what}: the build stopped, but with ${JSON.stringify(error.message)}`);
      continue;
    }
    if (error) {
      failures.push(`${what}: the build stopped: ${error.message}`);
      continue;
    }
    // Every part of web/page/ once: a part that no other imports is never run.
    for (const name of partNames) {
      const times = page.split(`// ---- web/page/${name}\n`).length - 1;
      if (times !== 1) failures.push(`${what}: web/page/${name} is in the page's script ${times} times`);
    }
  }
} finally {
  rmSync(root, { recursive: true, force: true });
}
if (failures.length) {
  console.error(`web page parts: FAILED:\n  ${failures.join("\n  ")}`);
  process.exitCode = 1;
} else {
  console.log(`web page parts: passed (${partNames.length} parts bundled once each; ${CASES.length - 1} faults each stop the build)`);
}
