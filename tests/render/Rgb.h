// The one colour type of the rendering tests, and what they all do with it: make a picture of
// one solid colour to draw, and read a drawn pixel back as a colour.
#pragma once

#include <allegro5/allegro.h>

#include <ostream>

// An opaque colour, each channel 0 to 255, compared exactly: the tests draw solid colours and
// look for exactly those colours where they must land.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

inline ALLEGRO_COLOR colourOf(Rgb c) {
    return al_map_rgb(c.r, c.g, c.b);
}

// A w x h memory bitmap filled with `colour`; the drawing target stays as it was.
inline ALLEGRO_BITMAP* solidBitmap(int w, int h, Rgb colour) {
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(w, h);
    ALLEGRO_STATE state;
    al_store_state(&state, ALLEGRO_STATE_TARGET_BITMAP);
    al_set_target_bitmap(bitmap);
    al_clear_to_color(colourOf(colour));
    al_restore_state(&state);
    return bitmap;
}

// The colour of one pixel of `bitmap`.
inline Rgb pixelAt(ALLEGRO_BITMAP* bitmap, int x, int y) {
    unsigned char r, g, b;
    al_unmap_rgb(al_get_pixel(bitmap, x, y), &r, &g, &b);
    return {r, g, b};
}
