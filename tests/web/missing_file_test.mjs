// A data file missing from the game's working directory in the browser is named on the
// browser console with the desktop's words, and the game goes on: here the credits page's
// picture is removed before the game starts, and the title menu still comes.
import { runTest, waitForPicture, waitFor } from "./lib.mjs";

// Runs before the page's own scripts: catches the page's Module object as it is assigned and
// removes the file once the data package is unpacked, just before the game's main() runs.
const removeCreditsPicture = `
Object.defineProperty(window, "Module", {
  configurable: true,
  set(module) {
    delete window.Module;
    module.onRuntimeInitialized = () => FS.unlink("/img_creditos.png");
    window.Module = module;
  },
});`;

await runTest("web missing file", async page => {
  const expected =
    'frontline: data file "img_creditos.png" is missing; the game reads its data files from the ' +
    "working directory (/) and goes on without it";
  await waitFor("console line naming img_creditos.png", 120, async () => page.console.some(l => l.includes(expected)));
  await waitForPicture(page, "img_menu.png", 60);
  console.log(`console: ${expected}; the title menu came all the same`);
}, { beforeLoad: removeCreditsPicture });
