// Guarded drawing: stand-in rectangles for missing sprites, nothing for missing fonts.
#include "render/SafeDraw.h"

#include <allegro5/allegro_font.h>

#include <algorithm>
#include <cstdio>

ShortText numberText(int value) {
    ShortText out;
    std::snprintf(out.text, sizeof out.text, "%d", value);
    return out;
}

ShortText clockText(ClockFace face) {
    ShortText out;
    std::snprintf(out.text, sizeof out.text, "%d:%d", face.minutes, face.seconds);
    return out;
}

void fillRectangle(int x, int y, int width, int height, ALLEGRO_COLOR colour) {
    int clipX, clipY, clipW, clipH;
    al_get_clipping_rectangle(&clipX, &clipY, &clipW, &clipH);
    // Intersect with the current clipping so that the fill never reaches outside it, and skip
    // an empty intersection (a rectangle wholly off the target) rather than clear nothing.
    int left = std::max(x, clipX);
    int topEdge = std::max(y, clipY);
    int right = std::min(x + width, clipX + clipW);
    int bottom = std::min(y + height, clipY + clipH);
    if (left >= right || topEdge >= bottom) return;
    // A clear is not one of the held drawings: what is held must reach the target first, and
    // the clipping must not change under it.
    bool held = al_is_bitmap_drawing_held();
    if (held) al_hold_bitmap_drawing(false);
    al_set_clipping_rectangle(left, topEdge, right - left, bottom - topEdge);
    al_clear_to_color(colour);
    al_set_clipping_rectangle(clipX, clipY, clipW, clipH);
    if (held) al_hold_bitmap_drawing(true);
}

void drawSpriteOrStandIn(ALLEGRO_BITMAP* sprite, int x, int y, ALLEGRO_COLOR standIn) {
    if (sprite)
        al_draw_bitmap(sprite, static_cast<float>(x), static_cast<float>(y), 0);
    else
        fillRectangle(x, y, STAND_IN_WIDTH, STAND_IN_HEIGHT, standIn);
}

void drawCentredText(ALLEGRO_FONT* font, ALLEGRO_COLOR colour, int centreX, int top,
                     const char* text) {
    if (!font) return;
    // The same pixels as al_draw_textf with the format applied, without its per-call string.
    al_draw_text(font, colour, static_cast<float>(centreX), static_cast<float>(top),
                 ALLEGRO_ALIGN_CENTRE, text);
}
