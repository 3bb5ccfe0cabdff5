// Comparing pictures: a screenshot of the canvas against the picture a screen of the game draws,
// and two screenshots against each other in a rectangle, through the comparison the shell tests
// use too (tests/support/differing_pixels.sh: 8% colour tolerance, the per-mille rule over the
// game's 900 x 500 window); a screenshot brought to those 900 x 500 pixels; a game's picture
// drawn over a screenshot where the game draws it, for comparing in its rectangle; and a
// picture's pixels in a rectangle, for the page to compare its frames with (frames.mjs).
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { GAME_DIR, fail } from "./basics.mjs";

const DIFFERING_PIXELS = fileURLToPath(new URL("../support/differing_pixels.sh", import.meta.url));

function magick(tool, args) {
  const run = spawnSync(`/usr/bin/${tool}`, args, { encoding: "utf8" });
  if (run.status !== 0) fail(`${tool} failed (${run.status}): ${run.stderr}`);
  return run.stdout + run.stderr;
}

// FILE, a screenshot of the canvas at whatever size it shows, brought to the game's 900 x 500
// pixels when it has another size; returns FILE.
export function toGameSize(file) {
  const size = magick("identify", ["-format", "%wx%h", file]).trim();
  if (size !== "900x500") magick("convert", [file, "-resize", "900x500!", file]);
  return file;
}

// FILE (a screenshot of the canvas at 900 x 500) with ASSET (a game's picture) drawn over it, its
// top left at (x, y), as the game draws a sprite; written to OUT. Returns ASSET's size, [w, h].
export function drawnOver(file, asset, x, y, out) {
  const picture = join(GAME_DIR, asset);
  magick("convert", [file, picture, "-geometry", `+${x}+${y}`, "-composite", "-alpha", "off", out]);
  return magick("identify", ["-format", "%w %h", picture]).trim().split(" ").map(Number);
}

// The pixels of ASSET (a game's picture) in the rectangle x, y, w, h: RGBA, 8 bits a channel, rows
// from the top.
export function picturePixels(asset, [x, y, w, h]) {
  const run = spawnSync("/usr/bin/convert", [join(GAME_DIR, asset), "-crop", `${w}x${h}+${x}+${y}`, "+repage", "-depth", "8", "rgba:-"], { maxBuffer: 64 << 20 });
  if (run.status !== 0 || run.stdout.length !== w * h * 4) fail(`cannot read ${asset}'s pixels: ${run.stderr}`);
  return run.stdout;
}

// Runs differing_pixels.sh with ARGS; returns { figure, within }: how many pixels differ, and
// whether that is inside the limit asked for (its status 0).
function differing(args) {
  const run = spawnSync("bash", [DIFFERING_PIXELS, ...args], { encoding: "utf8" });
  if (run.status !== 0 && run.status !== 1) fail(`differing_pixels.sh failed (${run.status}): ${run.stderr}`);
  const figure = Number.parseFloat(run.stdout);
  if (!Number.isFinite(figure)) fail(`differing_pixels.sh gave no figure: ${run.stdout}${run.stderr}`);
  return { figure, within: run.status === 0 };
}

// How many pixels of FILE disagree (8% colour tolerance) with ASSET drawn over it at (0, 0):
// where ASSET is opaque the pixels must agree; its transparent parts may show anything.
export function differingPixels(file, asset) {
  return differing(["picture", file, join(GAME_DIR, asset)]).figure;
}

// The screenshot shows ASSET in all but `perMille` thousandths (a whole number) of the canvas.
export function showsPicture(file, asset, perMille = 10) {
  return differing(["picture", file, join(GAME_DIR, asset), String(perMille)]).within;
}

// How many pixels differ (8% tolerance) between two screenshots in the rectangle x, y, w, h.
export function differingPixelsIn(fileA, fileB, x, y, w, h) {
  return differing(["region", fileA, fileB, String(x), String(y), String(w), String(h)]).figure;
}
