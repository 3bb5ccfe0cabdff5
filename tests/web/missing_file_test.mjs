// A data file missing from the site is named on the browser console with the desktop's words,
// and the game goes on: here the server answers 404 for the credits page's picture, and the
// title menu still comes.
import { runTest, waitForPicture, waitFor } from "./lib.mjs";

await runTest("web missing file", async page => {
  const expected =
    'frontline: data file "img_creditos.png" is missing; the game reads its data files from the ' +
    "working directory (/) and goes on without it";
  await waitFor("console line naming img_creditos.png", 120, async () => page.console.some(l => l.includes(expected)));
  await waitForPicture(page, "img_menu.png", 60);
  const others = page.console.filter(l => l.includes("frontline: data file") && !l.includes("img_creditos.png"));
  if (others.length) throw new Error(`other files reported: ${others.join("; ")}`);
  console.log(`console: ${expected}; the title menu came all the same`);
}, { missing: ["/data/img_creditos.png"] });
