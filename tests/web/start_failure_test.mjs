// A start that fails says so: whatever ends the game before its first picture, the page replaces
// "Loading…" with its word that the game could not start, also when the game had already waited
// for a data file (main is then suspended and resumed by Asyncify, and neither its return nor an
// error thrown inside it reaches the page by emscripten's own ways). The server holds the font's
// answer back until the game has asked for it, so the game waits for it first; then, case by case:
//   no WebGL            every WebGL context refused: the window library goes on without one and
//                       the runtime throws (an uncaught error);
//   no window surface   the window library's surface refused (its EGL import answers
//                       EGL_NO_SURFACE): al_create_display returns null and main returns 1.
import { runTest, openGamePage, waitFor, evaluate, fail } from "./lib.mjs";

const FONT = "tt0282m_.ttf";

// Before the page's scripts: notes when the game asks for the font before it has arrived.
const WATCH_FONT = `
window.frontlineAsked = false;
Object.defineProperty(window, "Module", { configurable: true, set(module) {
  delete window.Module;
  const onItsWay = module.frontlineDataFileOnItsWay;
  module.frontlineDataFileOnItsWay = path => {
    const waits = onItsWay(path);
    if (waits && String(path).endsWith(${JSON.stringify(FONT)})) window.frontlineAsked = true;
    return waits;
  };
  window.Module = module;
} });`;

const NO_WEBGL = `
const getContext = HTMLCanvasElement.prototype.getContext;
HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
  return /webgl/i.test(type) ? null : getContext.call(this, type, ...rest);
};`;

// The code's imports are found by their functions' names (the imports' own are shortened).
const NO_SURFACE = `
const instantiate = WebAssembly.instantiateStreaming;
WebAssembly.instantiateStreaming = (source, imports) => {
  for (const module of Object.values(imports)) {
    for (const [name, value] of Object.entries(module)) {
      if (typeof value === "function" && value.name === "_eglCreateWindowSurface") module[name] = () => 0;
    }
  }
  return instantiate(source, imports);
};`;

//  name, script before the page's
const CASES = [
  ["no WebGL", `${WATCH_FONT}${NO_WEBGL}`],
  ["no window surface", `${WATCH_FONT}${NO_SURFACE}`],
];

const SHOWN = `(() => {
  const ended = document.getElementById("ended");
  return { status: !document.getElementById("status").hidden, statusText: document.getElementById("status-text").textContent,
    ended: !ended.hidden ? ended.textContent.replace(/\\s+/g, " ").trim() : "" };
})()`;

// The page's options for a case: SCRIPT before the page's own, and the font's first answer held
// until `release` is called.
function heldFont(script) {
  let release;
  const fontHeld = new Promise(done => { release = done; });
  const options = {
    beforeLoad: script,
    delivery: (path, nth) => (path === `/data/${FONT}` && nth === 1 ? { hold: fontHeld } : null),
  };
  return { options, release };
}

async function expectCouldNotStart(page, name, release) {
  await waitFor(`${name}: the game waiting for the font`, 120, () => evaluate(page, "window.frontlineAsked"));
  release();
  const shown = await waitFor(`${name}: the page's word that the game could not start`, 60, async () => {
    const now = await evaluate(page, SHOWN);
    return now.ended && now;
  });
  if (!shown.ended.includes("could not start")) fail(`${name}: the page says "${shown.ended}"`);
  if (name === "no window surface" && !page.console.some(l => l.includes("cannot open the 900x500 game window"))) {
    fail(`${name}: the game did not say that it could not open its window`);
  }
  if (shown.status) fail(`${name}: "${shown.statusText}" still shows over the message`);
  console.log(`${name}, after the game waited for the font: the page says "${shown.ended}"`);
}

const held = CASES.map(([, script]) => heldFont(script));
await runTest("web start failure", async first => {
  for (const [i, [name]] of CASES.entries()) {
    const page = i === 0 ? first : await openGamePage(held[i].options);
    try {
      await expectCouldNotStart(page, name, held[i].release);
    } finally {
      held[i].release();
      if (page !== first) await page.close();
    }
  }
}, held[0].options);
