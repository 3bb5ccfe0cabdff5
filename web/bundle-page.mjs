// Bundles the page's script for web/make-site.mjs. The script comes in parts, one job a file in
// web/page/, each a module that imports what it uses of the others and exports what it shares.
// The mark /*bundle NAME*/ on a line of its own in web/index.html becomes the part NAME with every
// part it imports, so that the page stays one file and one request, and one classic script
// (emscripten's glue, frontline.js, is one too and finds the page's Module among the page's
// globals). Each part runs once, in a function of its own, after the parts it imports, as a
// browser runs modules. What the parts export goes into one object of the page's, PAGE_EXPORTS
// (where the page's tests find the loader's state), and each import is a constant read from it
// as its part starts: exports are constants and functions only, so such a copy is the export
// itself. Only that much of modules is understood:
//   import { NAME, ... } from "./PART.js";     import "./PART.js";
//   export function NAME ...                   export const NAME = ...
// Any other import or export stops the build, as do an import that its part does not export, a
// name exported by two parts, parts that import each other round a circle, and a script that
// does not compile (a part's own name that an import already takes, say). tests/web/
// page_parts_test.mjs holds it to each of these.
import { readFileSync } from "node:fs";
import { basename, join } from "node:path";
import { Script } from "node:vm";

export const PAGE_EXPORTS = "frontlinePage";
const BUNDLE_MARK = /^([ \t]*)\/\*bundle ([\w.-]+)\*\/$/m;
const IMPORT = /^import[ \t]*(?:\{([^}]*)\}[ \t]*from[ \t]*)?"\.\/([\w.-]+\.js)";[ \t]*\n?/gm;
const EXPORT = /^export (?:function|const) ([A-Za-z_$][\w$]*)/gm;
const IDENTIFIER = /^[A-Za-z_$][\w$]*$/;

// The part NAME of PARTS_DIR: what it imports (from: the part, names), what it exports, and its
// source with its imports made constants and its exports plain declarations.
function readPart(partsDir, name) {
  const file = `${basename(partsDir)}/${name}`;
  const imports = [];
  const exports = [];
  const source = readFileSync(join(partsDir, name), "utf8")
    .replace(IMPORT, (statement, list, from) => {
      const names = list === undefined ? [] : list.split(",").map(word => word.trim()).filter(Boolean);
      const odd = names.find(word => !IDENTIFIER.test(word));
      if (odd !== undefined) throw new Error(`${file}: cannot import "${odd}" (only names, as they are exported)`);
      imports.push({ from, names });
      return names.length ? `const ${names.map(word => `${word} = ${PAGE_EXPORTS}.${word}`).join(", ")};\n` : "";
    })
    .replace(EXPORT, (declaration, exported) => {
      exports.push(exported);
      return declaration.slice("export ".length);
    });
  const left = source.match(/^[ \t]*(?:import|export)\b.*$/m);
  if (left) throw new Error(`${file}: cannot bundle "${left[0].trim()}" (web/bundle-page.mjs says which imports and exports it knows)`);
  return { name, file, imports, exports, source };
}

// The parts from ENTRY, each after those it imports.
function partsFrom(partsDir, entry) {
  const parts = new Map();
  const order = [];
  const visit = (name, path) => {
    if (path.includes(name)) throw new Error(`the page's parts import each other round a circle: ${[...path, name].join(" -> ")}`);
    if (parts.has(name)) return;
    const part = readPart(partsDir, name);
    parts.set(name, part);
    for (const { from } of part.imports) visit(from, [...path, name]);
    order.push(part);
  };
  visit(entry, []);
  const exporter = new Map();
  for (const part of order) {
    for (const exported of part.exports) {
      if (exporter.has(exported)) throw new Error(`${part.file} and ${exporter.get(exported).file} both export ${exported}`);
      exporter.set(exported, part);
    }
  }
  for (const part of order) {
    for (const { from, names } of part.imports) {
      for (const imported of names) {
        if (exporter.get(imported) !== parts.get(from)) throw new Error(`${part.file} imports ${imported} from ${from}, which does not export it`);
      }
    }
  }
  return order;
}

// The one script of the parts from ENTRY.
function bundle(partsDir, entry) {
  const indent = text => text.replace(/\n$/, "").replace(/^(?=.)/gm, "  ");
  const script = [`var ${PAGE_EXPORTS} = {};`, ...partsFrom(partsDir, entry).map(part => [
    `// ---- web/${part.file}`,
    "(function () {",
    `  "use strict";`,
    indent(part.source),
    ...part.exports.map(exported => `  ${PAGE_EXPORTS}.${exported} = ${exported};`),
    "})();",
  ].join("\n"))].join("\n");
  // Compiled, not run: a slip that would stop the page stops the build.
  new Script(script, { filename: `the page's script (from ${basename(partsDir)}/${entry})` });
  return script;
}

// PAGE (web/index.html's text) with the script bundled from the parts of PARTS_DIR at its mark,
// indented as the mark is.
export function bundlePage(page, partsDir) {
  const mark = page.match(BUNDLE_MARK);
  if (!mark) throw new Error("web/index.html lacks its mark /*bundle NAME*/ for the page's script");
  const [, indent, entry] = mark;
  return page.replace(BUNDLE_MARK, () => bundle(partsDir, entry).replace(/^(?=.)/gm, indent));
}
