// The game's screens as the tests know them, as the window tests know them: a screen recognised
// in screenshots of the canvas by the picture it shows, the buttons' middles and the reserve
// shelf's head place from the file that the build makes of the game's headers
// (cmake/ScreenPlaces.cmake, named by FRONTLINE_SCREEN_PLACES_JSON), and buying until a troop's picture
// stands on the shelf.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { WORK_DIR, fail, waitFor } from "./basics.mjs";
import { evaluate, shootCanvas } from "./page.mjs";
import { differingPixelsIn, drawnOver, showsPicture } from "./pictures.mjs";

export const BATTLEFIELD_TOLERANCE = 100;
// The intro's first eleven pictures are its backdrop (ed0000.png) with one of its animation
// frames over a part of it (none over the first), which differs from the backdrop alone in up to
// 65 of a thousand pixels (as the shell tests' INTRO_TOLERANCE); a black canvas differs in 580.
const INTRO_TOLERANCE = 80;
// The buttons' middles, and the battlefield's places (render/HudPlaces.h).
const placesFile = process.env.FRONTLINE_SCREEN_PLACES_JSON ?? fail("FRONTLINE_SCREEN_PLACES_JSON must name the build's generated/screen_places.json");
const { buttons, places, intro } = JSON.parse(readFileSync(placesFile, "utf8"));
const button = name => buttons[name] ?? fail(`${placesFile} has no ${name}`);
const middle = name => [button(name).x, button(name).y];
// A button's rectangle as a region (x, y, w, h); its bounds are inclusive.
const box = name => {
  const { left, right, top, bottom } = button(name);
  return [left, top, right - left + 1, bottom - top + 1];
};
const place = name => places?.[name] ?? fail(`${placesFile} has no place ${name}`);
// The intro's times (screens/IntroSequence.h, with the pace's flips a second): from the first
// step of its first fade, which turns the strip left of INTRO_FRAME_X black, to the title menu
// it takes INTRO_TITLE_REST seconds and one flip a fade step, INTRO_FADE_STEPS of them.
export const INTRO_TIMES = intro ?? fail(`${placesFile} has no intro times`);
export const BUTTONS = {
  play: middle("MENU_PLAY_BUTTON"), credits: middle("MENU_CREDITS_BUTTON"), back: middle("MENU_BACK_BUTTON"),
  replay: middle("END_REPLAY_BUTTON"), quit: middle("END_QUIT_BUTTON"), buyCurto: middle("BUY_CURTO_BUTTON"),
};
// The rectangles of the buttons that go away when they are clicked: the title menu's CREDITS
// (the credits page covers it) and the end screen's REPLAY (the new match's battlefield).
export const BUTTON_BOXES = { credits: box("MENU_CREDITS_BUTTON"), replay: box("END_REPLAY_BUTTON") };
// Screens as the frame watcher (frames.mjs) knows them in the frames the page draws: the intro's
// opening pictures, whole, and the title menu by its CREDITS button.
export const FRAME_PICTURES = {
  intro: { asset: "ed0000.png", perMille: INTRO_TOLERANCE },
  menu: { asset: "img_menu.png", region: BUTTON_BOXES.credits },
};
// The reserve's head place, the shelf's rightmost, where a bought troop waits with its
// countdown over it until it deploys. The region (x, y, w, h) of the frame watcher's look at the
// shelf (../../bench/web_input_delay.mjs) takes in the head's sprite, drawn from RESERVE_HEAD_X,
// and its countdown, whose top is at RESERVE_LABEL_Y: from 11 pixels left of the sprite and 2
// above the countdown; a troop there changes about 14% of its pixels.
export const RESERVE = [place("RESERVE_HEAD_X") - 11, place("RESERVE_LABEL_Y") - 2, 80, 100];
// The troop that the first buy button buys as it waits there: its first pose (battle/Troop.cpp),
// drawn with its top left at (RESERVE_HEAD_X, RESERVE_Y). Its countdown, above the sprite,
// changes as it waits and is not looked at.
export const SHELF_TROOP = { asset: "img_curto1.png", x: place("RESERVE_HEAD_X"), y: place("RESERVE_Y") };
// The share of the troop's rectangle, in thousandths, that may disagree with the screenshot
// where the troop stands on the shelf. Full size it is none; a canvas shown at a phone's size and
// brought back to 900 x 500 blurs the troop's edges, some 28; the empty shelf disagrees in some
// 300 (where the troop's picture is opaque), a screen changed everywhere in up to all 1000.
const SHELF_TROOP_TOLERANCE = 100;

// Polls screenshots until one shows ASSET; returns that screenshot's file.
export async function waitForPicture(page, asset, seconds, perMille = 10) {
  const file = join(WORK_DIR, `shot-${page.engine}.png`);
  return waitFor(`screen showing ${asset}`, seconds, async () => {
    // Until the page has loaded, there is no canvas to look at.
    if (!(await evaluate(page, `document.getElementById("canvas") !== null`))) return false;
    await shootCanvas(page, file);
    return showsPicture(file, asset, perMille) && file;
  });
}

// Presses the first buy button with PRESS (click or tap) until the troop it buys shows on the
// reserve shelf: a screenshot agrees, in the troop's rectangle, with EMPTY (a screenshot of the
// battlefield before) with the troop's picture drawn over it at the shelf's head place. Returns
// how many of that rectangle's pixels disagreed, and how many it has. Any other change there (a
// stand-in, a troop elsewhere, a screen gone wrong everywhere) is no troop on the shelf. Every
// look must still be the battlefield: a match that ended first (its end picture covers the shelf
// too) is no purchase. The price is 25 and money grows by one a step, so a press buys once the
// money suffices, and again 25 steps later; each bought troop waits on the shelf's head place for
// at least 8 steps.
export async function buyUntilTroopOnShelf(page, press, empty, seconds = 60, tolerance = BATTLEFIELD_TOLERANCE) {
  const shot = join(WORK_DIR, `reserve-${page.engine}.png`);
  const expected = join(WORK_DIR, `troop-on-shelf-${page.engine}.png`);
  const { asset, x, y } = SHELF_TROOP;
  const [w, h] = drawnOver(empty, asset, x, y, expected);
  // Presses and looks take turns: Chromium takes a screenshot of a part of the page by changing
  // the page's device metrics for a moment, which would move the battlefield under a press.
  return waitFor("troop on the reserve shelf", seconds, async () => {
    for (let i = 0; i < 3; i++) await press(page, ...BUTTONS.buyCurto);
    await shootCanvas(page, shot);
    if (!showsPicture(shot, "img_fundo.jpg", tolerance)) fail("the battlefield is gone and no troop was seen on the reserve shelf");
    const differing = differingPixelsIn(shot, expected, x, y, w, h);
    return differing * 1000 <= w * h * SHELF_TROOP_TOLERANCE && { differing, pixels: w * h };
  });
}
