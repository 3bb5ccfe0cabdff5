// A page of the game's site in a fresh browser, and what a test does with it: the built site
// served on loopback (web/serve.mjs) to a browser of browsers.mjs, the page's console and the
// server's answers kept, a Chromium page held to a slow link, scripts run in the page, clicks,
// mouse moves and taps at the game's pixels whatever size the canvas shows at, and screenshots of
// the canvas (brought to the game's 900 x 500 pixels) and of the page.
import { mkdtempSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { CONSOLE_RECORDER } from "./webdriver.mjs";
import { SITE_DIR, WORK_DIR, waitFor } from "./basics.mjs";
import { DESKTOP, launchBrowser } from "./browsers.mjs";
import { toGameSize } from "./pictures.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const { serveSite } = await import(join(here, "../../web/serve.mjs"));

// A page of the site in a fresh browser of ENGINE ("chromium", "firefox" or "webkit") with
// VIEWPORT; `beforeLoad` runs in the page before its own scripts (in WebKit the server puts it at
// the top of the page, with a recorder of the console); `missing` lists site paths the server
// answers with 404 and `delivery` says how it answers others (web/serve.mjs); `scrollBars`
// (Chromium) shows scroll bars beside the page and `gpuCompositing` puts the page together on
// the GPU process (browsers.mjs); `site` serves another built site than the test's (a
// benchmark's comparison with an older build). `page.tab` is puppeteer's page (in WebKit an
// object with the same methods the tests use), `page.console` every console line and uncaught
// exception of the page, `page.requests` every answer of the server.
export async function openGamePage({ engine = "chromium", viewport = DESKTOP, beforeLoad, missing, delivery, scrollBars = false, gpuCompositing = false,
  site = SITE_DIR } = {}) {
  const pageScript = engine === "webkit" ? `${CONSOLE_RECORDER}\n${beforeLoad ?? ""}` : undefined;
  const { server, url, requests } = await serveSite(site, 0, { missing, delivery, pageScript });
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
    launched = await launchBrowser(engine, profile, scrollBars, gpuCompositing);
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

// The page point over the game's pixel (x, y), at whatever size the canvas shows (BOX, the
// canvas's place, when the caller has it already).
export async function pagePoint(page, x, y, box) {
  box ??= await canvasBox(page);
  return { x: box.x + (x + 0.5) * box.width / 900, y: box.y + (y + 0.5) * box.height / 500 };
}

// A PNG screenshot of the game's canvas as the page shows it, brought to the game's 900 x 500
// pixels when the canvas shows at another size, written to FILE.
export async function shootCanvas(page, file) {
  const box = await canvasBox(page);
  await page.tab.screenshot({ path: file, type: "png", clip: box });
  return toGameSize(file);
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

// The mouse moved to the game's pixel (x, y), no button held; BOX as for pagePoint, so that a
// stream of moves costs the driver one command each.
export async function move(page, x, y, box) {
  const at = await pagePoint(page, x, y, box);
  await page.tab.mouse.move(at.x, at.y);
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
