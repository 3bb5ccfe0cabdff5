// The page's own view of the frames it shows, for seeing a picture that lasts a tenth of a
// second and for timing the answer to a click on the page's clock, where screenshots come a few
// a second at best (fewer on a loaded machine). Before the page's scripts, `frameWatch` hooks
// WebGL and requestAnimationFrame: the game asks for an animation frame once it has drawn a frame
// that is to be shown (web/platform.cpp), so whenever it asks after drawing, the watcher reads
// regions back from the picture just drawn, before the browser shows it and clears it. The page
// shows that picture at its next rendering, within one frame of the reading (16.7 ms at 60 Hz):
// the time of the reading is the frame's, to that frame and to the resolution of the page's
// clock (0.1 ms in Chromium, 1 ms or less elsewhere). A click's time is its release's timestamp,
// when the browser had the event: the game acts on the release.
//
// Two kinds of region. A picture's (`pictures`: the game's picture, or black where it names
// none, the region where it is to show, the whole frame by default, and how many thousandths of
// the region may differ, 10 by default) is compared with that picture's pixels until a frame shows it: `awaitPicture`
// resolves to that frame. A plain one (`regions`) stands for the screen before a click: `armAnswer` takes
// its latest pixels, the test clicks, and `awaitAnswer` waits for the first frame after the
// release in which a tenth of the region's pixels differ from those.
//
// A pixel differs when its colour is more than 8% of the full scale away (the root of the sum of
// its three channels' squared differences), near the screenshot comparisons' rule
// (tests/support/differing_pixels.sh): a black frame differs from the intro's dark backdrop in
// 738 pixels of a thousand here, 580 there.
import { evaluate } from "./page.mjs";
import { waitFor } from "./basics.mjs";
import { picturePixels } from "./pictures.mjs";

// Runs in the page, from the script's text: REGIONS maps names to rectangles [x, y, w, h] of the
// game's 900 x 500 pixels, PICTURES names to { region, pixels (base64 RGBA, rows from the top),
// perMille }.
function watchFrames(regions, pictures) {
  const FUZZ = 0.08 * 255;
  const watch = window.frontlineWatch = { frames: 0, times: [], moves: 0, latest: {}, kept: {}, seen: {}, armed: null };
  let gl = null;
  let drew = false;
  for (const proto of [WebGLRenderingContext.prototype, window.WebGL2RenderingContext?.prototype]) {
    if (!proto) continue;
    for (const name of ["clear", "drawArrays", "drawElements"]) {
      const original = proto[name];
      proto[name] = function (...args) {
        gl = this;
        drew = true;
        return original.apply(this, args);
      };
    }
  }
  // The region [x, y, w, h] of the picture in the canvas's drawing buffer (900 x 500), as RGBA
  // rows from the top.
  const read = ([x, y, w, h]) => {
    const bottomUp = new Uint8Array(w * h * 4);
    const bound = gl.getParameter(gl.FRAMEBUFFER_BINDING);
    if (bound) gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.readPixels(x, gl.drawingBufferHeight - y - h, w, h, gl.RGBA, gl.UNSIGNED_BYTE, bottomUp);
    if (bound) gl.bindFramebuffer(gl.FRAMEBUFFER, bound);
    const pixels = new Uint8Array(bottomUp.length);
    for (let row = 0; row < h; row++) pixels.set(bottomUp.subarray((h - 1 - row) * w * 4, (h - row) * w * 4), row * w * 4);
    return pixels;
  };
  const differing = (a, b) => {
    let count = 0;
    for (let i = 0; i < a.length; i += 4) {
      const dr = a[i] - b[i], dg = a[i + 1] - b[i + 1], db = a[i + 2] - b[i + 2];
      if (dr * dr + dg * dg + db * db > FUZZ * FUZZ) count++;
    }
    return count;
  };
  watch.differing = differing;
  const expected = {};
  for (const [name, { region, pixels, perMille }] of Object.entries(pictures)) {
    expected[name] = { region, perMille, pixels: Uint8Array.from(atob(pixels), c => c.charCodeAt(0)) };
  }
  const sample = () => {
    const now = performance.now();
    watch.frames++;
    watch.times.push(now);
    for (const [name, picture] of Object.entries(expected)) {
      if (watch.seen[name]) continue;
      if (differing(read(picture.region), picture.pixels) * 1000 <= picture.pixels.length / 4 * picture.perMille) {
        watch.seen[name] = { at: now, frame: watch.frames };
      }
    }
    for (const [name, region] of Object.entries(regions)) watch.latest[name] = read(region);
    const armed = watch.armed;
    if (armed && armed.clickAt !== null && armed.answeredAt === null &&
        differing(watch.latest[armed.name], armed.baseline) * 10 >= armed.baseline.length / 4) {
      armed.answeredAt = now;
      armed.answerFrame = watch.frames;
    }
  };
  const request = window.requestAnimationFrame;
  window.requestAnimationFrame = function (callback) {
    if (drew && gl) {
      drew = false;
      sample();
    }
    return request.call(window, callback);
  };
  addEventListener("mousemove", event => {
    if (event.target?.id === "canvas") watch.moves++;
  }, true);
  addEventListener("mouseup", event => {
    const armed = watch.armed;
    if (!armed || armed.clickAt !== null) return;
    // The event's timestamp is on the page's clock where the engine keeps it so; an engine
    // that gives another clock's has the handler's time instead.
    const now = performance.now();
    armed.clickAt = event.timeStamp > 0 && event.timeStamp <= now ? event.timeStamp : now;
  }, true);
}

// The script for openGamePage's `beforeLoad` that watches the frames: REGIONS ({ name:
// [x, y, w, h] } in the game's pixels) for answers to clicks, PICTURES ({ name: { asset,
// region, perMille } }) for frames that show the game's picture ASSET in the region (black
// there, with no ASSET). Put after
// any script that replaces requestAnimationFrame itself, so that the watcher sees the game's
// requests.
export function frameWatch({ regions = {}, pictures = {} }) {
  const expected = Object.fromEntries(Object.entries(pictures).map(([name, { asset, region = [0, 0, 900, 500], perMille = 10 }]) =>
    [name, { region, perMille, pixels: (asset ? picturePixels(asset, region) : Buffer.alloc(region[2] * region[3] * 4)).toString("base64") }]));
  return `(${watchFrames})(${JSON.stringify(regions)}, ${JSON.stringify(expected)});`;
}

// The frames the watcher has read since the page loaded, and the mouse moves that reached the
// canvas.
export async function watched(page) {
  return evaluate(page, "({ frames: frontlineWatch.frames, moves: frontlineWatch.moves })");
}

// Waits up to SECONDS for a frame that shows the picture NAME; resolves to { frame, at }: its
// count since the page loaded (1 for the game's first) and its time on the page's clock.
export async function awaitPicture(page, name, seconds) {
  return waitFor(`frame showing ${name}`, seconds, () => evaluate(page, `window.frontlineWatch?.seen[${JSON.stringify(name)}] ?? false`));
}

// Takes the latest pixels of the region NAME as the screen before a click; true when a frame has
// been drawn since the page loaded (false: nothing to compare with yet).
export async function armAnswer(page, name) {
  return evaluate(page, `(() => {
    const watch = frontlineWatch;
    const latest = watch.latest[${JSON.stringify(name)}];
    if (!latest) return false;
    watch.armed = { name: ${JSON.stringify(name)}, baseline: latest.slice(), clickAt: null, answeredAt: null };
    return true;
  })()`);
}

// Waits up to SECONDS for the armed region to change after the click; resolves to the delay in
// milliseconds from the release to the frame that showed the change, and that frame's count.
export async function awaitAnswer(page, seconds) {
  return waitFor("answer to the click on the canvas", seconds, () => evaluate(page, `(() => {
    const armed = frontlineWatch.armed;
    return armed.answeredAt !== null && { delay: armed.answeredAt - armed.clickAt, frame: armed.answerFrame };
  })()`));
}

// The times on the page's clock of the frames read from FROM to TO (times on the same clock).
export async function frameTimes(page, from, to) {
  return evaluate(page, `frontlineWatch.times.filter(t => t >= ${from} && t <= ${to})`);
}

// Keeps the latest pixels of the region NAME, as a screen to come back to.
export async function keepRegion(page, name) {
  // (A statement, not an expression: the pixels' copy is not sent back, which WebKit's driver
  // would take minutes over.)
  await evaluate(page, `{ frontlineWatch.kept[${JSON.stringify(name)}] = frontlineWatch.latest[${JSON.stringify(name)}].slice(); undefined; }`);
}

// How many of the latest pixels of the region NAME differ from those kept (keepRegion).
export async function differingFromKept(page, name) {
  return evaluate(page, `frontlineWatch.differing(frontlineWatch.latest[${JSON.stringify(name)}], frontlineWatch.kept[${JSON.stringify(name)}])`);
}
