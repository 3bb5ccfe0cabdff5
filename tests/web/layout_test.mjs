// The battlefield takes the largest 9:5 box that fits the visible area, on every screen:
// a phone held sideways shows all of it without scrolling, a tablet or a phone held upright
// shows it across the whole width (the phone with a hint to turn it), a desktop window fills
// its height. Then, at a size larger than the game's, a mouse click still lands on the game's
// pixel under it: CREDITS opens the credits page.
import {
  runTest, waitForPicture, waitFor, click, canvasBox, evaluate, fail,
  BUTTONS, PHONE_SIDEWAYS, PHONE_UPRIGHT, TABLET_UPRIGHT,
} from "./lib.mjs";

const DESKTOP_WIDE = { width: 1400, height: 700, deviceScaleFactor: 1 };
const CASES = [
  // name, viewport, the side that the battlefield fills, whether the turn hint shows
  ["phone sideways", PHONE_SIDEWAYS, "height", false],
  ["phone upright", PHONE_UPRIGHT, "width", true],
  ["tablet upright", TABLET_UPRIGHT, "width", false],
  ["desktop window", DESKTOP_WIDE, "height", false],
];

const VIEW = `({ width: document.documentElement.clientWidth, height: innerHeight, scrollX, scrollY,
  scrollWidth: document.documentElement.scrollWidth, hint: !document.getElementById("turn").hidden })`;

async function describe(page) {
  const view = await evaluate(page, VIEW);
  const box = await canvasBox(page);
  return `${box.width} x ${box.height} at (${box.x}, ${box.y}) in ${view.width} x ${view.height}` +
    (view.hint ? ", with the hint to turn it" : "");
}

// What is wrong with the page's layout for the case, or "" when nothing is.
async function layoutProblem(page, name, fills, hint) {
  const view = await evaluate(page, VIEW);
  const box = await canvasBox(page);
  const shown = await describe(page);
  if (box.x < 0 || box.y < 0 || box.x + box.width > view.width + 0.5 || box.y + box.height > view.height + 0.5 ||
      view.scrollX !== 0 || view.scrollY !== 0) return `${name}: the battlefield is not all in sight: ${shown}`;
  if (view.scrollWidth > view.width) return `${name}: the page scrolls sideways (${view.scrollWidth} wide)`;
  if (Math.abs(box.width * 5 / 9 - box.height) > 1) return `${name}: not 9:5: ${shown}`;
  const spare = fills === "width" ? view.width - box.width : view.height - box.height;
  if (spare > 1) return `${name}: the battlefield does not fill the ${fills}: ${shown}`;
  if (view.hint !== hint) return `${name}: the hint to turn the phone ${view.hint ? "shows" : "is missing"}`;
  return "";
}

await runTest("web layout", async page => {
  for (const [name, viewport, fills, hint] of CASES) {
    await page.tab.setViewport(viewport);
    // The page settles on its new size within a moment: wait for the state, then judge it.
    let problem = "";
    const shown = await waitFor(`${name}: the battlefield fitted`, 10, async () => {
      problem = await layoutProblem(page, name, fills, hint);
      return !problem && (await describe(page));
    }).catch(error => fail(problem ? `${problem} (${error.message})` : error.message));
    console.log(`${name}: ${shown}`);
  }

  // Now at 1260 x 700: the game's pixels are 1.4 page pixels.
  await waitForPicture(page, "img_menu.png", 120, 60);
  await click(page, ...BUTTONS.credits);
  await waitForPicture(page, "img_creditos.png", 30, 60);
  console.log("a click on CREDITS at 1.4 times the game's size opened the credits page");
}, { viewport: PHONE_SIDEWAYS });
