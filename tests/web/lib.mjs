// The one import of the browser tests: the helpers, each module with one job, re-exported
// together so that a test names what it uses from here.
//   basics.mjs    the test's folders from its environment, its work folder, failing, waiting
//   browsers.mjs  a private Chromium, Firefox ESR or WebKit (webdriver.mjs), and the viewports
//   page.mjs      the site served to a page of the game; clicks, taps, scripts and screenshots
//   pictures.mjs  screenshots compared with the game's pictures and with each other
//                 (tests/support/differing_pixels.sh, shared with the shell tests)
//   screens.mjs   the game's screens, its buttons and the reserve shelf, from the build's
//                 generated/screen_places.json
//   frames.mjs    the frames the page draws, read back in the page: a click's answer timed
//   runner.mjs    runTest: a body run in each engine asked for, reported the way CTest expects
//   audio.mjs     the page's sound output tapped, and music waited for in it
//   webgl_calls.mjs  the page's WebGL calls counted by name, its animation frames and the time
//                 its thread spends in them
//
// Each test runs with FRONTLINE_SITE_DIR (the built site), FRONTLINE_GAME_DIR (the data files,
// for the pictures the screens are compared with) and FRONTLINE_SCREEN_PLACES_JSON (the buttons' and
// the battlefield's places) in its environment; `scripts/web test` installs puppeteer-core
// (tests/web/package.json) and the browsers.
export * from "./basics.mjs";
export * from "./browsers.mjs";
export * from "./page.mjs";
export * from "./pictures.mjs";
export * from "./screens.mjs";
export * from "./frames.mjs";
export * from "./runner.mjs";
export * from "./audio.mjs";
export * from "./webgl_calls.mjs";
