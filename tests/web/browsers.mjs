// Launching a private browser for one test: Chromium headless through puppeteer-core (its
// DevTools protocol), Firefox ESR through puppeteer-core's WebDriver BiDi in a real window on a
// private Xvfb (headless Firefox gets no WebGL here), or WebKit, WebKitGTK's MiniBrowser in a
// window on a private Xvfb driven over W3C WebDriver (webdriver.mjs); and the viewports the
// tests give the page, a desktop's, a phone's and a tablet's.
import { spawn } from "node:child_process";
import puppeteer from "puppeteer-core";
import { launchWebKit } from "./webdriver.mjs";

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

// A browser of ENGINE ("chromium", "firefox" or "webkit") with its profile in the folder PROFILE;
// resolves to { browser, tab (WebKit's one page), stop (ends its Xvfb) }. `scrollBars`:
// Chromium's scroll bars stand beside the page and take its width, as on most desktops, instead
// of being hidden. `gpuCompositing`: Chromium puts the page together on its GPU process (here
// SwiftShader too), as on a phone, rather than in software; software compositing reads the
// canvas's every frame back from WebGL on the page's thread, which a speed benchmark must not
// count against the game.
export async function launchBrowser(engine, profile, scrollBars, gpuCompositing = false) {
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
    const args = CHROMIUM_FLAGS.filter(flag => !(scrollBars && flag === "--hide-scrollbars") &&
      !(gpuCompositing && flag === "--disable-gpu"));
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
