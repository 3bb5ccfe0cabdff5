// Running a browser test: its body against a fresh page in each engine asked for, reported the
// way CTest expects (a line per engine, and on a failure the error, the last screenshot of the
// canvas and the page's console), the work folder removed when all passed.
import { rmSync } from "node:fs";
import { join } from "node:path";
import { WORK_DIR } from "./basics.mjs";
import { openGamePage, shootCanvas } from "./page.mjs";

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
