// Comparing pictures: a screenshot of the canvas against the picture a screen of the game draws,
// and two screenshots against each other in a rectangle (ImageMagick's compare, 8% colour
// tolerance); and a screenshot brought to the game's 900 x 500 pixels.
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { GAME_DIR, WORK_DIR, fail } from "./basics.mjs";

function magick(tool, args) {
  // compare prints its figure on standard error, and exits 1 when the pictures differ.
  const run = spawnSync(`/usr/bin/${tool}`, args, { encoding: "utf8" });
  if (run.status !== 0 && !(tool === "compare" && run.status === 1)) {
    fail(`${tool} failed (${run.status}): ${run.stderr}`);
  }
  return run.stdout + run.stderr;
}

// FILE, a screenshot of the canvas at whatever size it shows, brought to the game's 900 x 500
// pixels when it has another size; returns FILE.
export function toGameSize(file) {
  const size = magick("identify", ["-format", "%wx%h", file]).trim();
  if (size !== "900x500") magick("convert", [file, "-resize", "900x500!", file]);
  return file;
}

// How many pixels of FILE disagree (8% colour tolerance) with ASSET drawn over it at (0, 0):
// where ASSET is opaque the pixels must agree; its transparent parts may show anything.
export function differingPixels(file, asset) {
  const expected = join(WORK_DIR, "expected.png");
  magick("convert", [file, join(GAME_DIR, asset), "-geometry", "+0+0", "-composite", "-alpha", "off", expected]);
  const out = magick("compare", ["-metric", "AE", "-fuzz", "8%", file, expected, "null:"]);
  const figure = Number.parseFloat(out);
  if (!Number.isFinite(figure)) fail(`compare gave no figure: ${out}`);
  return figure;
}

// The screenshot shows ASSET in all but `perMille` thousandths of the canvas.
export function showsPicture(file, asset, perMille = 10) {
  return differingPixels(file, asset) * 1000 <= 900 * 500 * perMille;
}

// How many pixels differ (8% tolerance) between two screenshots in the rectangle x, y, w, h.
export function differingPixelsIn(fileA, fileB, x, y, w, h) {
  const a = join(WORK_DIR, "region-a.png");
  const b = join(WORK_DIR, "region-b.png");
  magick("convert", [fileA, "-crop", `${w}x${h}+${x}+${y}`, "+repage", a]);
  magick("convert", [fileB, "-crop", `${w}x${h}+${x}+${y}`, "+repage", b]);
  const out = magick("compare", ["-metric", "AE", "-fuzz", "8%", a, b, "null:"]);
  return Number.parseFloat(out);
}
