// WebKit for the browser tests: WebKitGTK's MiniBrowser driven by Debian's WebKitWebDriver over
// W3C WebDriver (classic: commands over HTTP), in a window on a private Xvfb, behind the small part
// of puppeteer's page interface that the tests use (`evaluate`, `screenshot`, `mouse.click`,
// `mouse.move`, `goto`, `reload`, `setViewport`, console lines), so that a test body runs
// unchanged in it.
//
// What WebKit here cannot do, and what stands in for it:
// - WebDriver classic runs no script before a page's own: the server puts the test's script
//   (`beforeLoad`) and a recorder of the console at the top of the page it sends to a navigation
//   (page.mjs), the page as built to everything else (so the service worker's check of the page's
//   hash still holds); the console lines are read from the page every quarter of a second.
// - An element's screenshot comes out shifted: the viewport's screenshot is cropped to the
//   element's box.
// - The window's size is set, not the viewport's: the window is sized, the viewport measured,
//   and the window corrected by the difference.
// - No touch events on a desktop WebKitGTK: touch stays tested in Chromium's phone emulation.
import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { createServer } from "node:net";

export const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const DRIVER = "/usr/bin/WebKitWebDriver";
// How long one command may take: a page load of the whole game on a busy machine, a script that
// waits for every data file.
const COMMAND_SECONDS = 180;

function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once("error", fail);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

// The driver on a free port, its browser windows on DISPLAY; resolves once it answers.
async function startDriver(display) {
  const port = await freePort();
  const driver = spawn(DRIVER, [`--port=${port}`, "--host=127.0.0.1"], {
    stdio: ["ignore", "pipe", "pipe"], env: { ...process.env, DISPLAY: display, XAUTHORITY: "" },
  });
  let log = "";
  driver.stdout.on("data", chunk => { log += chunk; });
  driver.stderr.on("data", chunk => { log += chunk; });
  const base = `http://127.0.0.1:${port}`;
  const end = Date.now() + 30000;
  for (;;) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver exited (${driver.exitCode}): ${log}`);
    try {
      const status = await (await fetch(`${base}/status`)).json();
      if (status.value?.ready !== undefined) break;
    } catch { /* not listening yet */ }
    if (Date.now() > end) throw new Error(`WebKitWebDriver did not answer on ${base}: ${log}`);
    await new Promise(done => setTimeout(done, 100));
  }
  return {
    base,
    log: () => log,
    stop: () => new Promise(stopped => {
      if (driver.exitCode !== null) return stopped();
      driver.once("exit", stopped);
      driver.kill("SIGTERM");
    }),
  };
}

async function command(base, method, path, body) {
  const response = await fetch(base + path, {
    method, headers: { "content-type": "application/json; charset=utf-8" },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(COMMAND_SECONDS * 1000),
  });
  const answer = await response.json();
  if (answer.value?.error) throw new Error(`WebDriver ${method} ${path}: ${answer.value.error}: ${answer.value.message}`);
  return answer.value;
}

// Runs EXPRESSION (a string) in the page as a script's completion value, awaited if a promise:
// what puppeteer's page.evaluate does with a string.
const EVALUATE = `
const done = arguments[arguments.length - 1];
Promise.resolve().then(() => (0, eval)(arguments[0])).then(
  value => done({ value: value === undefined ? null : value }),
  error => done({ error: String(error && error.stack || error) }));`;

// Reads and empties the console lines the page's recorder has kept (page.mjs puts the recorder in).
const TAKE_CONSOLE = `const lines = window.frontlineConsole || []; window.frontlineConsole = []; return lines;`;

// A MiniBrowser window driven by WebKitWebDriver on DISPLAY; resolves to an object with
// puppeteer's page methods that the tests use, `browser` (close) and `stop`.
export async function launchWebKit(display) {
  const driver = await startDriver(display);
  let session;
  try {
    session = await command(driver.base, "POST", "/session", {
      capabilities: {
        alwaysMatch: {
          browserName: "MiniBrowser",
          "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation"] },
          timeouts: { script: COMMAND_SECONDS * 1000, pageLoad: COMMAND_SECONDS * 1000, implicit: 0 },
        },
      },
    });
  } catch (error) {
    await driver.stop();
    throw new Error(`${error.message}\n${driver.log()}`);
  }
  const path = `/session/${session.sessionId}`;
  // One command at a time: WebKitWebDriver does not finish a navigation while a script of the
  // console's poll is under way.
  let queue = Promise.resolve();
  const send = (method, sub, body) => {
    const result = queue.then(() => command(driver.base, method, path + sub, body));
    queue = result.catch(() => {});
    return result;
  };
  const pointerTo = (x, y) => ({ type: "pointerMove", duration: 0, origin: "viewport", x: Math.round(x), y: Math.round(y) });
  const pointer = actions => send("POST", "/actions", {
    actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }],
  });
  const listeners = { console: [], pageerror: [] };
  let closed = false;

  const tab = {
    async evaluate(expression) {
      if (typeof expression !== "string") expression = `(${expression})()`;
      const result = await send("POST", "/execute/async", { script: EVALUATE, args: [expression] });
      if (result?.error) throw new Error(`in the page: ${result.error}`);
      return result?.value ?? null;
    },
    async goto(url) {
      await send("POST", "/url", { url });
    },
    async reload() {
      await send("POST", "/refresh", {});
    },
    // The viewport's size in CSS pixels (the window is sized, the page's viewport measured).
    async setViewport({ width, height }) {
      let rect = await send("GET", "/window/rect");
      for (let i = 0; i < 3; i++) {
        const inner = await this.evaluate("({ width: document.documentElement.clientWidth, height: innerHeight })");
        if (inner.width === width && inner.height === height) return;
        rect = await send("POST", "/window/rect", {
          width: rect.width + width - inner.width, height: rect.height + height - inner.height,
        });
      }
    },
    // A PNG of the viewport, or of CLIP's box within it (cropped from the viewport's picture).
    async screenshot({ path: file, clip }) {
      let png = Buffer.from(await send("GET", "/screenshot"), "base64");
      if (clip) png = await cropPng(png, clip);
      writeFileSync(file, png);
      return png;
    },
    mouse: {
      async click(x, y) {
        await pointer([pointerTo(x, y), { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }]);
        await send("DELETE", "/actions");
      },
      async move(x, y) {
        await pointer([pointerTo(x, y)]);
      },
    },
    on(event, listener) {
      listeners[event]?.push(listener);
    },
  };

  // The page's console, read a few times a second (the reads stop with the session).
  const poll = async () => {
    if (closed) return;
    try {
      const lines = await send("POST", "/execute/sync", { script: TAKE_CONSOLE, args: [] });
      for (const line of lines ?? []) {
        const kind = line.startsWith("exception: ") ? "pageerror" : "console";
        for (const listener of listeners[kind]) {
          listener(kind === "console" ? { text: () => line } : { message: line.slice("exception: ".length) });
        }
      }
    } catch { /* between two pages, or the session is ending */ }
    if (!closed) setTimeout(poll, 250);
  };
  setTimeout(poll, 250);

  return {
    tab,
    browser: {
      async close() {
        closed = true;
        try {
          await send("DELETE", "");
        } catch { /* already gone */ }
      },
    },
    stop: driver.stop,
  };
}

// Crops PNG to the box (CSS pixels, which are device pixels here) with ImageMagick.
async function cropPng(png, { x, y, width, height }) {
  const convert = spawn("/usr/bin/convert", ["png:-", "-crop",
    `${Math.round(width)}x${Math.round(height)}+${Math.round(x)}+${Math.round(y)}`, "+repage", "png:-"]);
  const chunks = [];
  convert.stdout.on("data", chunk => chunks.push(chunk));
  const finished = new Promise((done, fail) => {
    convert.once("error", fail);
    convert.once("exit", code => (code === 0 ? done() : fail(new Error(`convert exited ${code}`))));
  });
  convert.stdin.end(png);
  await finished;
  return Buffer.concat(chunks);
}

// Put at the top of the page sent to a WebKit navigation (page.mjs): keeps every console line and
// uncaught exception for the poll above, as puppeteer's console events would give them.
export const CONSOLE_RECORDER = `
(() => {
  window.frontlineConsole = [];
  const keep = line => window.frontlineConsole.push(line);
  for (const level of ["log", "info", "warn", "error", "debug"]) {
    const original = console[level];
    console[level] = function (...args) {
      keep(args.map(String).join(" "));
      return original.apply(this, args);
    };
  }
  addEventListener("error", event => keep("exception: " + (event.error ? event.error.message : event.message)));
  addEventListener("unhandledrejection", event => keep("exception: " + (event.reason && event.reason.message || event.reason)));
})();`;
