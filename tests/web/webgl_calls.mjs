// The page's WebGL calls counted by name, and its animation frames and the time its thread spends
// in them, by the page's clock: a script for openGamePage's `beforeLoad`, run before the page's
// own, and what a test or benchmark reads from it.
//
// WEBGL_CALLS wraps every method of WebGLRenderingContext's and WebGL2RenderingContext's
// prototypes to count its calls (`window.frontlineGl.calls`, by name); FRAME_CLOCK only those
// that tell the battlefield's background, so that a measure of speed does not pay for hundreds of
// wrapped calls a frame. Both wrap requestAnimationFrame: an animation frame's time on the page's
// thread (`busy`, ms, over `frames`) runs from its first callback until the page asks for the
// next animation frame (the game, resumed from that callback, draws, flips and asks for the next
// one before it gives the thread back) or the frame's task ends, whichever is first.
// The battlefield's background, the one picture as large as the window, is drawn once in each of
// the game's frames of a match (two a step), as pace_test.mjs counts it: `backgrounds`.
import { evaluate } from "./page.mjs";

const watchScript = byName => `
(() => {
  const byName = ${byName};
  const gl = window.frontlineGl = { calls: {}, frames: 0, busy: 0, backgrounds: 0 };
  const bound = new Map();
  const windowSized = new WeakSet();
  let unit = 0;
  const wrap = (proto, name, before) => {
    const descriptor = Object.getOwnPropertyDescriptor(proto, name);
    if (!descriptor || typeof descriptor.value !== "function" || name === "constructor") return;
    const real = descriptor.value;
    proto[name] = function (...args) {
      gl.calls[name] = (gl.calls[name] ?? 0) + 1;
      if (before) before.call(this, args);
      return real.apply(this, args);
    };
  };
  for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
    const special = {
      activeTexture(args) { unit = args[0]; },
      bindTexture(args) { if (args[0] === this.TEXTURE_2D) bound.set(unit, args[1]); },
      texImage2D(args) {
        const texture = bound.get(unit);
        if (texture && args.length >= 9 && args[3] >= 900 && args[4] >= 500) windowSized.add(texture);
      },
      drawArrays() { const texture = bound.get(unit); if (texture && windowSized.has(texture)) gl.backgrounds++; },
      drawElements() { const texture = bound.get(unit); if (texture && windowSized.has(texture)) gl.backgrounds++; },
    };
    for (const name of byName ? Object.getOwnPropertyNames(proto) : Object.keys(special)) wrap(proto, name, special[name]);
  }
  const request = window.requestAnimationFrame.bind(window);
  let frameStart = null;
  let lastTime = null;
  const close = () => {
    if (frameStart === null) return;
    gl.busy += performance.now() - frameStart;
    frameStart = null;
  };
  window.requestAnimationFrame = callback => {
    close();
    return request(time => {
      if (time !== lastTime) {
        lastTime = time;
        gl.frames++;
        frameStart = performance.now();
        // The frame's task ends after its callbacks and their microtasks: closed then at the latest.
        setTimeout(close, 0);
      }
      callback(time);
    });
  };
})();`;

export const WEBGL_CALLS = watchScript(true);
export const FRAME_CLOCK = watchScript(false);

// A copy of what the page has counted so far, with the page's clock (ms).
export async function glCount(page) {
  return evaluate(page, "({ ...window.frontlineGl, calls: { ...window.frontlineGl.calls }, now: performance.now() })");
}

// What happened between two counts: calls by name, animation frames, thread time, backgrounds.
export function glBetween(before, after) {
  const calls = {};
  for (const [name, count] of Object.entries(after.calls)) {
    const more = count - (before.calls[name] ?? 0);
    if (more) calls[name] = more;
  }
  return {
    calls, frames: after.frames - before.frames, busy: after.busy - before.busy,
    backgrounds: after.backgrounds - before.backgrounds, ms: after.now - before.now,
  };
}
