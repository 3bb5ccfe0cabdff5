// The first picture comes after little download: everything the page fetched before the game's
// first flip (the page, its code, the data files the start-up opens), as served by
// web/serve.mjs with its precompressed copies, comes to at most 1.5 MB on the wire, counted by
// the browser (its resource timing: headers and body as received). And the data files that the
// page fetches before the first picture (web/start-up-files.txt) are exactly those the game
// opens before it: none missing, which would hold the first picture up while the page fetches
// it, and none to spare.
import { runTest, waitForPicture, waitFor, evaluate, fail } from "./lib.mjs";

const BUDGET = 1500000;

// Before the page's scripts: notes every data file the game opens and when the first picture
// came, by wrapping the page's hooks as its Module object is assigned.
const WATCH = `
window.frontlineWatch = { opened: [], firstPicture: null };
Object.defineProperty(window, "Module", {
  configurable: true,
  set(module) {
    delete window.Module;
    const onItsWay = module.frontlineDataFileOnItsWay;
    module.frontlineDataFileOnItsWay = path => {
      if (frontlineWatch.firstPicture === null) frontlineWatch.opened.push(String(path));
      return onItsWay(path);
    };
    const onFirstPicture = module.onFirstPicture;
    module.onFirstPicture = () => {
      frontlineWatch.firstPicture = performance.now();
      onFirstPicture();
    };
    window.Module = module;
  },
});`;

const BYTES = `(() => {
  const before = frontlineWatch.firstPicture;
  const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")]
    .filter(e => e.startTime < before);
  return { firstPicture: before, siteFiles: frontlinePage.SITE.dataFiles.filter(f => f.startUp).map(f => f.name),
    dataFiles: frontlinePage.SITE.dataFiles.map(f => f.name),
    opened: frontlineWatch.opened,
    fetched: entries.map(e => ({ name: new URL(e.name).pathname, bytes: e.transferSize, body: e.encodedBodySize })) };
})()`;

await runTest("web first picture", async page => {
  await waitFor("the first picture", 120, () => evaluate(page, "!!window.frontlineWatch && window.frontlineWatch.firstPicture !== null"));
  const seen = await evaluate(page, BYTES);
  const total = seen.fetched.reduce((sum, f) => sum + f.bytes, 0);
  for (const f of seen.fetched) console.log(`  ${f.name}: ${f.bytes} bytes`);
  console.log(`before the first picture (${seen.firstPicture.toFixed(0)} ms): ${seen.fetched.length} fetches, ${total} bytes on the wire (budget ${BUDGET})`);
  if (total > BUDGET) fail(`${total} bytes before the first picture, over the budget of ${BUDGET}`);

  // Every data file the game opened (it opens other paths too, which are not the site's).
  const opened = [...new Set(seen.opened.map(p => p.replace(/^(\.?\/)+/, "")))].filter(n => seen.dataFiles.includes(n));
  const notListed = opened.filter(n => !seen.siteFiles.includes(n));
  const notOpened = seen.siteFiles.filter(n => !opened.includes(n));
  if (notListed.length) fail(`the game opens before its first picture files fetched only later: ${notListed.join(", ")}`);
  if (notOpened.length) fail(`fetched before the first picture but not opened before it: ${notOpened.join(", ")}`);
  const compressed = page.requests.filter(r => r.encoding !== "identity").map(r => `${r.path} (${r.encoding})`);
  console.log(`the ${opened.length} files the game opened before its first picture are those fetched first; sent compressed: ${compressed.join(", ")}`);

  await waitForPicture(page, "img_menu.png", 120);
}, { beforeLoad: WATCH });
