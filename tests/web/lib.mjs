// Helpers of the browser tests: the built site served on loopback, a private headless Chromium
// driven through its DevTools protocol, and the game's screens recognised in screenshots of
// the page, as the window tests recognise them in screenshots of the window.
//
// Each test runs with node --experimental-websocket (the protocol's client is node's own
// WebSocket) and FRONTLINE_SITE_DIR (the built site) and FRONTLINE_GAME_DIR (the data files,
// for the pictures the screens are compared with) in its environment.
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const here = fileURLToPath(new URL(".", import.meta.url));
const { serveSite } = await import(join(here, "../../web/serve.mjs"));

export const SITE_DIR = process.env.FRONTLINE_SITE_DIR;
export const GAME_DIR = process.env.FRONTLINE_GAME_DIR;
if (!SITE_DIR || !GAME_DIR) throw new Error("FRONTLINE_SITE_DIR and FRONTLINE_GAME_DIR must be set");
if (typeof WebSocket === "undefined") throw new Error("run with node --experimental-websocket");

export const WORK_DIR = mkdtempSync(join(tmpdir(), "frontline-web-"));

export function fail(message) {
  throw new Error(message);
}

export const sleep = ms => new Promise(done => setTimeout(done, ms));

// Polls `probe` (async, returns a truthy value when the state is reached) until it holds or
// `seconds` pass; returns the probe's value or fails naming `what`.
export async function waitFor(what, seconds, probe) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) fail(`no ${what} within ${seconds}s`);
    await sleep(50);
  }
}

// A DevTools-protocol session over one WebSocket.
class Session {
  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    socket.addEventListener("message", event => {
      const msg = JSON.parse(event.data);
      if (msg.id !== undefined) {
        const call = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (!call) return;
        if (msg.error) call.fail(new Error(`${call.method}: ${msg.error.message}`));
        else call.done(msg.result);
      } else {
        for (const listener of this.listeners) listener(msg.method, msg.params);
      }
    });
    socket.addEventListener("close", () => {
      for (const call of this.pending.values()) call.fail(new Error(`${call.method}: browser connection closed`));
      this.pending.clear();
    });
  }

  send(method, params = {}) {
    const id = this.nextId++;
    return new Promise((done, failCall) => {
      this.pending.set(id, { done, fail: failCall, method });
      this.socket.send(JSON.stringify({ id, method, params }));
    });
  }

  on(listener) {
    this.listeners.push(listener);
  }
}

function chromiumFlags(userDataDir) {
  return [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-default-browser-check", "--disable-extensions", "--mute-audio",
    // WebGL (the game draws through it) on the CPU.
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    `--user-data-dir=${userDataDir}`, "--remote-debugging-address=127.0.0.1",
    "--remote-debugging-port=0", "--window-size=1000,800", "about:blank",
  ];
}

// A page of the site in a fresh headless Chromium: `page.session` speaks the protocol to the
// page; `page.console` collects every console line and uncaught exception of the page.
export async function openGamePage({ beforeLoad } = {}) {
  const { server, url } = await serveSite(SITE_DIR, 0);
  const userDataDir = join(WORK_DIR, "profile");
  const browser = spawn("chromium", chromiumFlags(userDataDir), { stdio: ["ignore", "ignore", "pipe"] });
  let browserLog = "";
  browser.stderr.on("data", chunk => { browserLog += chunk; });
  const browserExited = new Promise(done => browser.once("exit", done));

  const page = {
    url, console: [], browser, server,
    async close() {
      try { this.socket?.close(); } catch { /* already closed */ }
      if (browser.exitCode === null) {
        browser.kill("SIGTERM");
        const stopped = await Promise.race([browserExited.then(() => true), sleep(5000)]);
        if (!stopped) browser.kill("SIGKILL");
        await browserExited;
      }
      server.close();
      writeFileSync(join(WORK_DIR, "chromium.log"), browserLog);
    },
  };
  try {
    // Chromium writes the port it took into the profile folder.
    const portFile = join(userDataDir, "DevToolsActivePort");
    const port = await waitFor("DevTools port from Chromium", 60, async () => {
      if (browser.exitCode !== null) fail(`chromium exited (${browser.exitCode}): ${browserLog.slice(-2000)}`);
      return existsSync(portFile) && readFileSync(portFile, "utf8").split("\n")[0];
    });
    const target = await waitFor("page target", 30, async () => {
      const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
      return list.find(t => t.type === "page");
    });
    const socket = new WebSocket(target.webSocketDebuggerUrl);
    await new Promise((done, failOpen) => {
      socket.addEventListener("open", done, { once: true });
      socket.addEventListener("error", () => failOpen(new Error("cannot connect to the page")), { once: true });
    });
    page.socket = socket;
    const session = new Session(socket);
    page.session = session;
    session.on((method, params) => {
      if (method === "Runtime.consoleAPICalled") {
        page.console.push(params.args.map(a => a.value ?? a.description ?? "").join(" "));
      } else if (method === "Runtime.exceptionThrown") {
        page.console.push(`exception: ${params.exceptionDetails.exception?.description ?? params.exceptionDetails.text}`);
      }
    });
    await session.send("Runtime.enable");
    await session.send("Page.enable");
    if (beforeLoad) await session.send("Page.addScriptToEvaluateOnNewDocument", { source: beforeLoad });
    await session.send("Page.navigate", { url });
    return page;
  } catch (error) {
    await page.close();
    throw error;
  }
}

// The value of a JavaScript expression in the page (awaited if it is a promise).
export async function evaluate(page, expression) {
  const r = await page.session.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) fail(`page script failed: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
  return r.result.value;
}

// Where the game's canvas stands in the page.
async function canvasOrigin(page) {
  return evaluate(page, `(() => { const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height }; })()`);
}

// A PNG screenshot of the game's 900 x 500 canvas as the page shows it, written to FILE.
export async function shootCanvas(page, file) {
  const box = await canvasOrigin(page);
  const shot = await page.session.send("Page.captureScreenshot", {
    format: "png", clip: { x: box.x, y: box.y, width: 900, height: 500, scale: 1 },
  });
  writeFileSync(file, Buffer.from(shot.data, "base64"));
  return file;
}

// A PNG screenshot of the whole page, for the README.
export async function shootPage(page, file) {
  const shot = await page.session.send("Page.captureScreenshot", { format: "png" });
  writeFileSync(file, Buffer.from(shot.data, "base64"));
  return file;
}

// A left click at the page point AT, as the user makes it: move, press, release.
async function clickAt(page, at) {
  await page.session.send("Input.dispatchMouseEvent", { type: "mouseMoved", ...at });
  await page.session.send("Input.dispatchMouseEvent", { type: "mousePressed", button: "left", clickCount: 1, ...at });
  await page.session.send("Input.dispatchMouseEvent", { type: "mouseReleased", button: "left", clickCount: 1, ...at });
}

// A left click at (x, y) of the game's canvas.
export async function click(page, x, y) {
  const box = await canvasOrigin(page);
  await clickAt(page, { x: box.x + x, y: box.y + y });
}

// A left click in the middle of the page element with the id ID.
export async function clickElement(page, id) {
  const at = await evaluate(page, `(() => { const r = document.getElementById(${JSON.stringify(id)}).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
  await clickAt(page, at);
}

function magick(tool, args) {
  // compare prints its figure on standard error, and exits 1 when the pictures differ.
  const run = spawnSync(`/usr/bin/${tool}`, args, { encoding: "utf8" });
  if (run.status !== 0 && !(tool === "compare" && run.status === 1)) {
    fail(`${tool} failed (${run.status}): ${run.stderr}`);
  }
  return run.stdout + run.stderr;
}

// How many pixels of FILE disagree (8% colour tolerance) with ASSET drawn over it at (0, 0):
// where ASSET is opaque the pixels must agree; its transparent parts may show anything.
export function differingPixels(file, asset) {
  const expected = join(WORK_DIR, "expected.png");
  magick("convert", [file, join(GAME_DIR, asset), "-geometry", "+0+0", "-composite", "-alpha", "off", expected]);
  const out = magick("compare", ["-metric", "AE", "-fuzz", "8%", file, expected, "null:"]);
  const figure = Number.parseFloat(out);
  if (!Number.isFinite(figure)) fail(`compare gave no figure: ${out}`);
  return figure;
}

// The screenshot shows ASSET in all but `perMille` thousandths of the canvas.
export function showsPicture(file, asset, perMille = 10) {
  return differingPixels(file, asset) * 1000 <= 900 * 500 * perMille;
}

// How many pixels differ (8% tolerance) between two screenshots in the rectangle x, y, w, h.
export function differingPixelsIn(fileA, fileB, x, y, w, h) {
  const a = join(WORK_DIR, "region-a.png");
  const b = join(WORK_DIR, "region-b.png");
  magick("convert", [fileA, "-crop", `${w}x${h}+${x}+${y}`, "+repage", a]);
  magick("convert", [fileB, "-crop", `${w}x${h}+${x}+${y}`, "+repage", b]);
  const out = magick("compare", ["-metric", "AE", "-fuzz", "8%", a, b, "null:"]);
  return Number.parseFloat(out);
}

// Screens of the game, as the window tests know them.
export const BATTLEFIELD_TOLERANCE = 100;
// The buttons' middles, from the file that the build makes of the game's headers
// (cmake/ButtonsFile.cmake), named by FRONTLINE_BUTTONS_JSON.
const buttonsFile = process.env.FRONTLINE_BUTTONS_JSON ?? fail("FRONTLINE_BUTTONS_JSON must name the build's generated/buttons.json");
const { buttons } = JSON.parse(readFileSync(buttonsFile, "utf8"));
const middle = name => {
  const button = buttons[name] ?? fail(`${buttonsFile} has no ${name}`);
  return [button.x, button.y];
};
export const BUTTONS = {
  play: middle("MENU_PLAY_BUTTON"), credits: middle("MENU_CREDITS_BUTTON"), back: middle("MENU_BACK_BUTTON"),
  replay: middle("END_REPLAY_BUTTON"), quit: middle("END_QUIT_BUTTON"), buyCurto: middle("BUY_CURTO_BUTTON"),
};

// Polls screenshots until one shows ASSET; returns that screenshot's file.
export async function waitForPicture(page, asset, seconds, perMille = 10) {
  const file = join(WORK_DIR, "shot.png");
  return waitFor(`screen showing ${asset}`, seconds, async () => {
    // Until the page has loaded, there is no canvas to look at.
    if (!(await evaluate(page, `document.getElementById("canvas") !== null`))) return false;
    await shootCanvas(page, file);
    return showsPicture(file, asset, perMille) && file;
  });
}

// Runs a test body against a fresh page and reports the way ctest expects: the checks it made,
// its last screenshot and the page's console when it fails.
export async function runTest(name, body, options) {
  let page;
  let status = 0;
  try {
    page = await openGamePage(options);
    await body(page);
    console.log(`${name}: passed`);
  } catch (error) {
    status = 1;
    console.error(`${name}: FAILED: ${error.message}`);
    if (page) {
      try {
        await shootCanvas(page, join(WORK_DIR, "last.png"));
        console.error(`last screenshot: ${join(WORK_DIR, "last.png")}`);
      } catch { /* the page is gone */ }
      console.error(`page console:\n  ${page.console.slice(-40).join("\n  ")}`);
    }
  } finally {
    if (page) await page.close();
    // Chromium's helper processes may still write into the profile for a moment after the
    // browser has exited; a leftover temporary folder must not fail a test that passed.
    if (status === 0 && !process.env.FRONTLINE_KEEP_WORK) {
      try {
        rmSync(WORK_DIR, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
      } catch (error) {
        console.log(`left ${WORK_DIR} behind: ${error.message}`);
      }
    }
  }
  process.exit(status);
}

// Put before the page's scripts (openGamePage's beforeLoad): every audio node connected to the
// speakers is also connected to an analyser, so a test can read what the page sends out.
export const AUDIO_TAP = `
(() => {
  const taps = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (destination, ...rest) {
    const result = connect.call(this, destination, ...rest);
    if (destination instanceof AudioDestinationNode) {
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 4096;
      connect.call(this, analyser);
      taps.push(analyser);
    }
    return result;
  };
  // The loudest sample of the last 4096 sent out, and the audio clock.
  window.frontlineAudio = () => {
    const samples = new Float32Array(4096);
    let peak = 0;
    for (const analyser of taps) {
      analyser.getFloatTimeDomainData(samples);
      for (const v of samples) peak = Math.max(peak, Math.abs(v));
    }
    const context = taps[0]?.context;
    return { taps: taps.length, peak, time: context ? context.currentTime : 0, state: context?.state };
  };
})();`;

// Waits until the page's sound output has been non-silent (a sample of at least 1% of full
// scale) at an audio-clock time after `after` seconds; returns the reading.
export async function waitForMusic(page, seconds, after = 0) {
  return waitFor(`music (non-silent output after audio time ${after.toFixed(2)} s)`, seconds, async () => {
    const reading = await evaluate(page, "window.frontlineAudio()");
    return reading.time > after + 0.1 && reading.peak >= 0.01 && reading;
  });
}

// Waits for music as waitForMusic does, then for music again at least `span` seconds of audio
// time later: a stream that was filled once and then never fed again sounds for a tenth of a
// second at most, and must not pass for music.
export async function waitForLastingMusic(page, seconds, after = 0, span = 2) {
  const first = await waitForMusic(page, seconds, after);
  const later = await waitForMusic(page, seconds, first.time + span);
  return { first, later };
}
