// After one visit the game plays without a network: once the page has loaded everything, its
// service worker keeps the whole site; then the web server is stopped and the page reloaded,
// and the game starts again from the kept copy, plays its intro and reaches the title menu
// without naming any data file as missing, and every data file arrives. In Chromium and WebKit
// (the engine of every browser on an iPhone or iPad).
import { runTest, waitForPicture, waitFor, evaluate, fail } from "./lib.mjs";

const KEPT = `(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  if (!registration || !registration.active || registration.active.state !== "activated") return null;
  const names = (await caches.keys()).filter(name => name.startsWith("frontline-"));
  if (names.length !== 1) return null;
  return { cache: names[0], files: (await (await caches.open(names[0])).keys()).length };
})()`;

await runTest("web offline", async page => {
  await waitForPicture(page, "img_menu.png", 120);
  const kept = await waitFor("the site kept by the service worker", 120, () => evaluate(page, KEPT));
  console.log(`first visit: ${kept.files} files kept in ${kept.cache}`);

  await page.stopServer();
  page.console.length = 0;
  await page.tab.reload({ waitUntil: "domcontentloaded" });
  await waitForPicture(page, "img_menu.png", 120);
  // Every data file, those the menu does not need too (the page fetches them after the first
  // picture, and tries a failed fetch again for a few seconds before it gives up on it).
  const notKept = await evaluate(page, `frontlinePage.loading.later.then(() => Object.keys(frontlinePage.loading.files)
    .filter(name => frontlinePage.loading.files[name].state !== "arrived"))`);
  if (notKept.length) fail(`offline, the page could not get ${notKept.join(", ")}`);
  const reports = page.console.filter(line => line.includes("frontline: data file") || line.includes("could not fetch"));
  if (reports.length) fail(`offline, the game missed files: ${reports.join("; ")}`);
  const controlled = await evaluate(page, "navigator.serviceWorker.controller !== null");
  if (!controlled) fail("the reloaded page is not served by the service worker");
  console.log("with the server stopped, the reloaded page reached the title menu from the kept copy");
}, { engines: ["chromium", "webkit"] });
