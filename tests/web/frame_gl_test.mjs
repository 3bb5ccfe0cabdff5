// No frame of the title menu or of a match makes the page's thread wait for the GPU: WebGL's
// getError and readPixels (and finish and checkFramebufferStatus, which wait the same way) are
// not called while the menu answers clicks and while a match plays. On a phone's processor
// Allegro's getError before each batch of sprites and its readback of every texture drawn into
// (to keep a copy that nothing in a page ever uses) halved the game's speed; web/gl_calls.cpp
// keeps them out. Loading may still ask WebGL for errors: the menu is watched once it shows, the
// match once its first frames (which may load the troops' pictures) have passed.
//
// Every WebGL call of the page is counted by name (webgl_calls.mjs, before the page's scripts).
// The watched frames must have drawn, or they would prove nothing: the menu draws its pages as
// CREDITS and BACK are clicked, the match its battlefield twice a step.
import { runTest, waitForPicture, waitFor, click, fail, glCount, glBetween, WEBGL_CALLS, BUTTONS, BATTLEFIELD_TOLERANCE } from "./lib.mjs";

const WAITING = ["getError", "readPixels", "finish", "checkFramebufferStatus"];
// The match's frames that are let pass, and those watched (two a step).
const SETTLE_FRAMES = 30;
const WATCHED_FRAMES = 120;

// The waiting calls among CALLS, as "name x count".
const waits = calls => WAITING.filter(name => calls[name]).map(name => `${name} x ${calls[name]}`);
const perFrame = (calls, frames) => Object.entries(calls).sort((a, b) => b[1] - a[1])
  .map(([name, count]) => `${name} ${(count / frames).toFixed(2)}`).join(", ");

await runTest("web frame gl", async page => {
  await waitForPicture(page, "img_menu.png", 120);
  const menuStart = await glCount(page);
  await click(page, ...BUTTONS.credits);
  await waitForPicture(page, "img_creditos.png", 30);
  await click(page, ...BUTTONS.back);
  await waitForPicture(page, "img_menu.png", 30);
  const menu = glBetween(menuStart, await glCount(page));
  if (!menu.calls.drawArrays) fail("the menu drew nothing while CREDITS and BACK were clicked");
  console.log(`menu, CREDITS and BACK: ${menu.calls.drawArrays} draws; ${waits(menu.calls).join(", ") || "no waiting call"}`);

  await click(page, ...BUTTONS.play);
  await waitForPicture(page, "img_fundo.jpg", 30, BATTLEFIELD_TOLERANCE);
  const matchStart = await glCount(page);
  const frames = async count => waitFor(`${count} frames of the match`, 120, async () => {
    const now = await glCount(page);
    return now.backgrounds - matchStart.backgrounds >= count && now;
  });
  const settled = await frames(SETTLE_FRAMES);
  const match = glBetween(settled, await frames(SETTLE_FRAMES + WATCHED_FRAMES));
  console.log(`match, ${match.backgrounds} frames: per frame ${perFrame(match.calls, match.backgrounds)}`);

  const problems = [];
  if (waits(menu.calls).length) problems.push(`the menu's frames called ${waits(menu.calls).join(", ")}`);
  if (waits(match.calls).length) problems.push(`the match's frames called ${waits(match.calls).join(", ")}`);
  if (problems.length) fail(problems.join("; "));
  console.log(`no ${WAITING.join(", ")} in the menu's frames or the match's`);
}, { beforeLoad: WEBGL_CALLS });
