// Helpers of the browser tests: the built site served on loopback, a private browser driven by
// puppeteer-core (Chromium headless through its DevTools protocol; Firefox ESR through WebDriver
// BiDi, in a real window on a private Xvfb, since headless Firefox gets no WebGL here) or, for
// WebKit, WebKitGTK's MiniBrowser in a window on a private Xvfb driven over W3C WebDriver
// (webdriver.mjs), and the game's screens recognised in screenshots of the page, as the window
// tests recognise them in screenshots of the window.
//
// Each test runs with FRONTLINE_SITE_DIR (the built site), FRONTLINE_GAME_DIR (the data files,
// for the pictures the screens are compared with) and FRONTLINE_BUTTONS_JSON (the buttons' and
// the battlefield's places) in its environment; `scripts/web test` installs puppeteer-core
// (tests/web/package.json) and the browsers.
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { launchWebKit, CONSOLE_RECORDER } from "./webdriver.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const { serveSite } = await import(join(here, "../../web/serve.mjs"));

export const SITE_DIR = process.env.FRONTLINE_SITE_DIR;
export const GAME_DIR = process.env.FRONTLINE_GAME_DIR;
if (!SITE_DIR || !GAME_DIR) throw new Error("FRONTLINE_SITE_DIR and FRONTLINE_GAME_DIR must be set");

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

// A desktop window where the battlefield shows at exactly 900 x 500 CSS pixels.
export const DESKTOP = { width: 900, height: 700, deviceScaleFactor: 1 };
// A phone held sideways and a tablet held upright, as Chromium's device emulation has them.
export const PHONE_SIDEWAYS = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
export const PHONE_UPRIGHT = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const TABLET_UPRIGHT = { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const CHROMIUM_FLAGS = [
  "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--hide-scrollbars",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--no-default-browser-check", "--disable-extensions", "--mute-audio",
  // WebGL (the game draws through it) on the CPU.
  "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
];

// Firefox: no first-run pages, updates or telemetry; sound may start without a gesture, and
// WebGL on Mesa's software renderer counts as a real GPU.
const FIREFOX_PREFS = {
  "browser.shell.checkDefaultBrowser": false,
  "browser.startup.homepage_override.mstone": "ignore",
  "datareporting.policy.dataSubmissionEnabled": false,
  "toolkit.telemetry.reportingpolicy.firstRun": false,
  "app.update.disabledForTesting": true,
  "media.autoplay.default": 0,
  "webgl.force-enabled": true,
  "layout.css.devPixelsPerPx": "1.0",
  // Scroll bars over the page rather than beside it, as on phones: the battlefield keeps its width.
  "ui.useOverlayScrollbars": 1,
};

// A private X server for Firefox's window; resolves to { display, stop }.
function startXvfb() {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
    { stdio: ["ignore", "ignore", "pipe", "pipe"] });
  let log = "";
  xvfb.stderr.on("data", chunk => { log += chunk; });
  return new Promise((done, failStart) => {
    let number = "";
    xvfb.stdio[3].on("data", chunk => {
      number += chunk;
      if (number.includes("\n")) {
        done({
          display: `:${number.trim()}`,
          stop: () => new Promise(stopped => {
            if (xvfb.exitCode !== null) return stopped();
            xvfb.once("exit", stopped);
            xvfb.kill("SIGTERM");
          }),
        });
      }
    });
    xvfb.once("exit", code => failStart(new Error(`Xvfb exited (${code}): ${log}`)));
  });
}

// `scrollBars`: Chromium's scroll bars stand beside the page and take its width, as on most
// desktops, instead of being hidden.
async function launch(engine, profile, scrollBars) {
  if (engine === "webkit") {
    const x = await startXvfb();
    try {
      const webkit = await launchWebKit(x.display);
      return { browser: webkit.browser, tab: webkit.tab, stop: async () => { await webkit.stop(); await x.stop(); } };
    } catch (error) {
      await x.stop();
      throw error;
    }
  }
  if (engine === "chromium") {
    const args = scrollBars ? CHROMIUM_FLAGS.filter(flag => flag !== "--hide-scrollbars") : CHROMIUM_FLAGS;
    return {
      browser: await puppeteer.launch({
        executablePath: "/usr/bin/chromium", headless: true, args, userDataDir: profile,
        // (puppeteer hides them in headless Chromium by itself otherwise)
        ignoreDefaultArgs: scrollBars ? ["--hide-scrollbars"] : [],
        defaultViewport: null, protocolTimeout: 120000,
      }),
      stop: async () => {},
    };
  }
  const x = await startXvfb();
  try {
    const browser = await puppeteer.launch({
      browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: false,
      userDataDir: profile, extraPrefsFirefox: FIREFOX_PREFS, defaultViewport: null, protocolTimeout: 120000,
      env: { ...process.env, DISPLAY: x.display, MOZ_HEADLESS: "", XAUTHORITY: "" },
      args: ["--width=1100", "--height=900"],
    });
    return { browser, stop: x.stop };
  } catch (error) {
    await x.stop();
    throw error;
  }
}

// A page of the site in a fresh browser of ENGINE ("chromium", "firefox" or "webkit") with
// VIEWPORT; `beforeLoad` runs in the page before its own scripts (in WebKit the server puts it at
// the top of the page, with a recorder of the console); `missing` lists site paths the server
// answers with 404 and `delivery` says how it answers others (web/serve.mjs); `scrollBars`
// (Chromium) shows scroll bars beside the page. `page.tab` is puppeteer's page (in WebKit an
// object with the same methods the tests use), `page.console` every console line and uncaught
// exception of the page, `page.requests` every answer of the server.
export async function openGamePage({ engine = "chromium", viewport = DESKTOP, beforeLoad, missing, delivery, scrollBars = false } = {}) {
  const pageScript = engine === "webkit" ? `${CONSOLE_RECORDER}\n${beforeLoad ?? ""}` : undefined;
  const { server, url, requests } = await serveSite(SITE_DIR, 0, { missing, delivery, pageScript });
  const profile = mkdtempSync(join(WORK_DIR, `${engine}-`));
  let launched;
  const page = {
    engine, url, server, requests, console: [],
    // Stops the web server, as a network that is gone.
    stopServer() {
      server.closeAllConnections();
      return new Promise(done => server.close(done));
    },
    async close() {
      if (this.closed) return;
      this.closed = true;
      try {
        await launched?.browser.close();
      } catch { /* already gone */ }
      await launched?.stop();
      server.closeAllConnections();
      if (server.listening) server.close();
    },
  };
  try {
    launched = await launch(engine, profile, scrollBars);
    const tab = launched.tab ?? (await launched.browser.pages())[0] ?? (await launched.browser.newPage());
    page.tab = tab;
    tab.on("console", message => page.console.push(message.text()));
    tab.on("pageerror", error => page.console.push(`exception: ${error.message}`));
    if (engine === "webkit") {
      // The viewport is measured in a page: a blank one, before the game's.
      await tab.goto("about:blank");
    } else if (beforeLoad) {
      await tab.evaluateOnNewDocument(beforeLoad);
    }
    await tab.setViewport(viewport);
    await tab.goto(url, { waitUntil: "domcontentloaded" });
    return page;
  } catch (error) {
    await page.close();
    throw error;
  }
}

// Holds a Chromium page to a network link of DOWN bits a second (half that up) with LATENCY ms,
// with no cache and past its service worker, as on a first visit; resolves to the DevTools
// session. For the benchmarks: reload the page afterwards.
export async function slowLink(page, down, latency) {
  const cdp = await page.tab.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  await cdp.send("Network.setBypassServiceWorker", { bypass: true });
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency, downloadThroughput: down / 8, uploadThroughput: down / 16,
  });
  return cdp;
}

// The value of a JavaScript expression in the page (awaited if it is a promise).
export async function evaluate(page, expression) {
  return page.tab.evaluate(expression);
}

// Where the game's canvas stands in the page's viewport, in CSS pixels.
export async function canvasBox(page) {
  return evaluate(page, `(() => { const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height }; })()`);
}

// The page point over the game's pixel (x, y), at whatever size the canvas shows.
export async function pagePoint(page, x, y) {
  const box = await canvasBox(page);
  return { x: box.x + (x + 0.5) * box.width / 900, y: box.y + (y + 0.5) * box.height / 500 };
}

function magick(tool, args) {
  // compare prints its figure on standard error, and exits 1 when the pictures differ.
  const run = spawnSync(`/usr/bin/${tool}`, args, { encoding: "utf8" });
  if (run.status !== 0 && !(tool === "compare" && run.status === 1)) {
    fail(`${tool} failed (${run.status}): ${run.stderr}`);
  }
  return run.stdout + run.stderr;
}

// A PNG screenshot of the game's canvas as the page shows it, brought to the game's 900 x 500
// pixels when the canvas shows at another size, written to FILE.
export async function shootCanvas(page, file) {
  const box = await canvasBox(page);
  await page.tab.screenshot({ path: file, type: "png", clip: box });
  const size = magick("identify", ["-format", "%wx%h", file]).trim();
  if (size !== "900x500") magick("convert", [file, "-resize", "900x500!", file]);
  return file;
}

// A screenshot of the page as it shows (the viewport), for the README.
export async function shootPage(page, file) {
  await page.tab.screenshot({ path: file, type: file.endsWith(".jpg") ? "jpeg" : "png", quality: file.endsWith(".jpg") ? 85 : undefined });
  return file;
}

// A left click at the game's pixel (x, y): move, press, release.
export async function click(page, x, y) {
  const at = await pagePoint(page, x, y);
  await page.tab.mouse.click(at.x, at.y);
}

// A tap of one finger at the game's pixel (x, y): touch start and end, no mouse.
export async function tap(page, x, y) {
  const at = await pagePoint(page, x, y);
  await page.tab.touchscreen.tap(at.x, at.y);
}

// A left click in the middle of the page element with the id ID.
export async function clickElement(page, id) {
  const at = await evaluate(page, `(() => { const r = document.getElementById(${JSON.stringify(id)}).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
  await page.tab.mouse.click(at.x, at.y);
}

// A left click on the page element with the id ID that loads a new page; resolves once the new
// page has replaced the old one (the old one is marked first, so it cannot pass for the new).
export async function clickElementAndWaitForNewPage(page, id) {
  await evaluate(page, "window.frontlineOldPage = true");
  await clickElement(page, id);
  await waitFor("the new page", 60, async () => {
    try {
      return await evaluate(page, `!window.frontlineOldPage && document.readyState !== "loading"`);
    } catch {
      return false; // between the two pages
    }
  });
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
// The buttons' middles, and the battlefield's places (render/HudPlaces.h), from the file that
// the build makes of the game's headers (cmake/ButtonsFile.cmake), named by
// FRONTLINE_BUTTONS_JSON.
const buttonsFile = process.env.FRONTLINE_BUTTONS_JSON ?? fail("FRONTLINE_BUTTONS_JSON must name the build's generated/buttons.json");
const { buttons, places } = JSON.parse(readFileSync(buttonsFile, "utf8"));
const middle = name => {
  const button = buttons[name] ?? fail(`${buttonsFile} has no ${name}`);
  return [button.x, button.y];
};
const place = name => places?.[name] ?? fail(`${buttonsFile} has no place ${name}`);
export const BUTTONS = {
  play: middle("MENU_PLAY_BUTTON"), credits: middle("MENU_CREDITS_BUTTON"), back: middle("MENU_BACK_BUTTON"),
  replay: middle("END_REPLAY_BUTTON"), quit: middle("END_QUIT_BUTTON"), buyCurto: middle("BUY_CURTO_BUTTON"),
};
// The reserve's head place, the shelf's rightmost, where a bought troop waits with its
// countdown over it until it deploys: a troop there changes about 14% of its pixels. The region
// (x, y, w, h) takes in the head's sprite, drawn from RESERVE_HEAD_X, and its countdown, whose
// top is at RESERVE_LABEL_Y: from 11 pixels left of the sprite and 2 above the countdown.
export const RESERVE = [place("RESERVE_HEAD_X") - 11, place("RESERVE_LABEL_Y") - 2, 80, 100];

// Polls screenshots until one shows ASSET; returns that screenshot's file.
export async function waitForPicture(page, asset, seconds, perMille = 10) {
  const file = join(WORK_DIR, `shot-${page.engine}.png`);
  return waitFor(`screen showing ${asset}`, seconds, async () => {
    // Until the page has loaded, there is no canvas to look at.
    if (!(await evaluate(page, `document.getElementById("canvas") !== null`))) return false;
    await shootCanvas(page, file);
    return showsPicture(file, asset, perMille) && file;
  });
}

// Presses the first buy button with PRESS (click or tap) until a troop shows on the reserve
// shelf, as against EMPTY (a screenshot of the battlefield before); returns how many of the
// shelf's pixels changed. Every look must still be the battlefield: a match that ended first
// (its end picture covers the shelf too) is no purchase. The price is 25 and money grows by one
// a step, so a press buys once the money suffices, and again 25 steps later; each bought troop
// waits on the shelf's head place for at least 8 steps.
export async function buyUntilTroopOnShelf(page, press, empty, seconds = 60, tolerance = BATTLEFIELD_TOLERANCE) {
  const shot = join(WORK_DIR, `reserve-${page.engine}.png`);
  const [x, y, w, h] = RESERVE;
  // Presses and looks take turns: Chromium takes a screenshot of a part of the page by changing
  // the page's device metrics for a moment, which would move the battlefield under a press.
  return waitFor("troop on the reserve shelf", seconds, async () => {
    for (let i = 0; i < 3; i++) await press(page, ...BUTTONS.buyCurto);
    await shootCanvas(page, shot);
    if (!showsPicture(shot, "img_fundo.jpg", tolerance)) fail("the battlefield is gone and no troop was seen on the reserve shelf");
    const differing = differingPixelsIn(shot, empty, x, y, w, h);
    return differing * 10 >= w * h && differing;
  });
}

// Runs a test body against a fresh page in each of `engines` (default: Chromium alone) and
// reports the way ctest expects: the checks it made, its last screenshot and the page's console
// when it fails.
export async function runTest(name, body, { engines = ["chromium"], ...options } = {}) {
  let status = 0;
  for (const engine of engines) {
    let page;
    try {
      page = await openGamePage({ engine, ...options });
      await body(page);
      console.log(`${name} (${engine}): passed`);
    } catch (error) {
      status = 1;
      console.error(`${name} (${engine}): FAILED: ${error.stack ?? error.message}`);
      if (page?.tab) {
        try {
          const last = join(WORK_DIR, `last-${engine}.png`);
          await shootCanvas(page, last);
          console.error(`last screenshot: ${last}`);
        } catch { /* the page is gone */ }
        console.error(`page console:\n  ${page.console.slice(-40).join("\n  ")}`);
      }
    } finally {
      await page?.close();
    }
  }
  if (status === 0 && !process.env.FRONTLINE_KEEP_WORK) {
    try {
      rmSync(WORK_DIR, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    } catch (error) {
      console.log(`left ${WORK_DIR} behind: ${error.message}`);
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
  // The last 4096 samples sent out (the first tap's, mixed to one channel), the audio clock and
  // its sample rate.
  window.frontlineAudioSamples = () => {
    const samples = new Float32Array(4096);
    taps[0]?.getFloatTimeDomainData(samples);
    const context = taps[0]?.context;
    return { samples: [...samples], time: context ? context.currentTime : 0, rate: context ? context.sampleRate : 0 };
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
