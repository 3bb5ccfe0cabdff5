// On a desktop whose scroll bars stand beside the page and take its width (most of them, unlike
// phones), the battlefield keeps one size at every window height. Where the battlefield fills
// the width, the words under it decide whether the page scrolls; a scroll bar that came and went
// with them would narrow the battlefield, so shorten the page, so take the bar away, so widen it
// again: at the heights where the page just fits, it would jump between two sizes for ever.
// Each height is judged by fitting the battlefield four times in a row: every fit must give the
// same width. Nothing waits for a timer.
import { runTest, waitFor, evaluate, fail } from "./lib.mjs";

const WIDTH = 1000;

// The battlefield's width after each of a few fittings in a row (each read lays the page out).
const REFITS = `(() => {
  const widths = [];
  for (let i = 0; i < 4; i++) {
    frontlinePage.fitStage();
    widths.push(document.getElementById("stage").getBoundingClientRect().width);
  }
  return widths;
})()`;

await runTest("web scroll bar", async page => {
  // Tall enough that nothing scrolls: the page's whole height with the battlefield as wide as
  // the page.
  await page.tab.setViewport({ width: WIDTH, height: 3000, deviceScaleFactor: 1 });
  const whole = await waitFor("the page laid out without scrolling", 10, async () => {
    const view = await evaluate(page, `({ width: document.documentElement.clientWidth,
      stage: document.getElementById("stage").getBoundingClientRect().width,
      height: Math.ceil(document.body.getBoundingClientRect().height) })`);
    return view.stage === view.width && view.height < 3000 && view.height;
  });
  // A scroll bar beside the page is at most 20 pixels wide, which shortens the battlefield by
  // at most 12: the heights where the page just fits lie within that of its whole height.
  const unsettled = [];
  let seen;
  for (let height = whole - 14; height <= whole + 1; height++) {
    await page.tab.setViewport({ width: WIDTH, height, deviceScaleFactor: 1 });
    const widths = await evaluate(page, REFITS);
    if (new Set(widths).size > 1) unsettled.push(`${height}: ${widths.join(", ")}`);
    seen = widths[0];
  }
  if (unsettled.length) {
    fail(`at these heights of a ${WIDTH}-wide window the battlefield keeps changing width:\n  ${unsettled.join("\n  ")}`);
  }
  console.log(`${WIDTH}-wide window, heights ${whole - 14} to ${whole + 1} around the page's ${whole}: the battlefield keeps one width at each (${seen} at the last)`);
}, { scrollBars: true });
