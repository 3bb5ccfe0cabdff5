// Drawing helpers shared by the intro, the title menu and the end screen, and the rectangle
// buttons they test mouse releases against.
//
// A missing picture (null handle) is never handed to Allegro, and nothing is drawn or flipped
// when there is nowhere to draw: screens are also run by tests with no display, where a memory
// bitmap may stand in as the drawing target.
#pragma once

struct ALLEGRO_BITMAP;
struct ALLEGRO_DISPLAY;

// A button: a rectangle of window pixels, every bound inclusive. Nothing is drawn for it.
struct ScreenButton {
    int left;
    int right;
    int top;
    int bottom;

    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Draws `bitmap` with its top-left corner at (x, y), flags 0; nothing for a null picture or
// when no drawing target is set.
void drawScreenPicture(ALLEGRO_BITMAP* bitmap, int x, int y);
// The same, tinted with the colour (r, g, b, a), each 0 to 255.
void drawTintedScreenPicture(ALLEGRO_BITMAP* bitmap, int r, int g, int b, int a, int x, int y);
// Clears the drawing target to (r, g, b, a), if there is one.
void clearScreen(int r, int g, int b, int a);
// Shows the back buffer of `display`, the current display; nothing when it is null. Its
// al_flip_display is the one every port paces (see screenFlip).
void flipScreen(ALLEGRO_DISPLAY* display);

// The flip that ends each frame of the intro and of a match, and the pause the intro takes
// between its frames: `flipScreen` and al_rest in the game. Plain functions, called directly, so
// that the browser build sees every caller of a wait at any depth for itself (screens/PortDuties.h
// says why that matters).
//
// Each port takes over their al_flip_display and al_rest at its link (frontline_link_wraps in
// CMakeLists.txt, windows/windows.cmake, web/web.cmake) and paces them by the one rule of
// pacing/FlipPace.h: pacing/DesktopWraps.cpp on the desktops, web/platform.cpp in the browser.
// A match's step is two flips and the rules count steps, so this pace is the game's speed.
#include "screens/PortDuties.h"
void screenFlip(ALLEGRO_DISPLAY* display);
void screenRest(double seconds);

// What tests put in place of the flip and the rest, to see every frame those screens show and
// every pause, in order, without a window and without waiting. Null (the game's own flip and
// rest) unless a test sets them; nothing in the game does, and a stand-in never waits, so the
// browser build may ignore the call through it.
using ScreenFlip = void (*)(ALLEGRO_DISPLAY* display);
using ScreenRest = void (*)(double seconds);
struct ScreenStandIns {
    ScreenFlip flip = nullptr;
    ScreenRest rest = nullptr;
};
extern ScreenStandIns screenStandIns;
