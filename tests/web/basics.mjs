// What every helper of the browser tests shares: the folders a test is handed in its environment
// (FRONTLINE_SITE_DIR, the built site; FRONTLINE_GAME_DIR, the data files, for the pictures the
// screens are compared with), the test's own work folder (for screenshots and browser profiles;
// runTest removes it when the test passes), and failing and waiting for a state.
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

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
