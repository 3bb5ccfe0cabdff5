// Guarded drawing for the battlefield and the head-up display.
//
// Allegro aborts when it is handed a null bitmap or font, and any picture or font file may be
// missing or broken on a player's machine. Every sprite and every piece of text of a match goes
// through these calls instead: a missing sprite becomes a plain coloured rectangle where the
// sprite would stand, and text in a missing font is written in the fallback font, or not at all
// when there is none.
#pragma once

#include "app/MatchClock.h"

#include <allegro5/allegro.h>

struct ALLEGRO_FONT;

// Size of the rectangle that stands in for a missing troop sprite (about a troop's size).
inline constexpr int STAND_IN_WIDTH = 50;
inline constexpr int STAND_IN_HEIGHT = 60;

// Text of a number or of the match time, formatted into a buffer of its own so that drawing
// the labels of a frame allocates nothing.
struct ShortText {
    char text[32];
};
// "%d" of the value.
ShortText numberText(int value);
// "%d:%d" of minutes and seconds.
ShortText clockText(ClockFace face);

// `preferred` when it is there, otherwise `fallback` (which may itself be null).
inline ALLEGRO_FONT* usableFont(ALLEGRO_FONT* preferred, ALLEGRO_FONT* fallback) {
    return preferred ? preferred : fallback;
}

// The sprite with its top-left corner at (x, y), flags 0; a missing one as a `standIn` rectangle.
void drawSpriteOrStandIn(ALLEGRO_BITMAP* sprite, int x, int y, ALLEGRO_COLOR standIn);
// A solid rectangle of the target, clipped to the target's current clipping rectangle, which is
// left as it was. Drawn by clearing a clipped area, since no primitives add-on is linked.
void fillRectangle(int x, int y, int width, int height, ALLEGRO_COLOR colour);
// `text` centred on `centreX` with its top at `top`; nothing when `font` is null.
void drawCentredText(ALLEGRO_FONT* font, ALLEGRO_COLOR colour, int centreX, int top,
                     const char* text);
