// Guarded drawing for the screens.
#include "screens/ScreenDrawing.h"

#include <allegro5/allegro.h>

namespace {
// The cast wraps modulo 256 and does not clamp: 256 becomes 0 and -1 becomes 255, so callers keep
// each component within 0 to 255.
unsigned char channel(int value) {
    return static_cast<unsigned char>(value);
}
} // namespace

void drawScreenPicture(ALLEGRO_BITMAP* bitmap, int x, int y) {
    if (bitmap == nullptr || al_get_target_bitmap() == nullptr) return;
    al_draw_bitmap(bitmap, static_cast<float>(x), static_cast<float>(y), 0);
}

void drawTintedScreenPicture(ALLEGRO_BITMAP* bitmap, int r, int g, int b, int a, int x, int y) {
    if (bitmap == nullptr || al_get_target_bitmap() == nullptr) return;
    al_draw_tinted_bitmap(bitmap, al_map_rgba(channel(r), channel(g), channel(b), channel(a)),
                          static_cast<float>(x), static_cast<float>(y), 0);
}

void clearScreen(int r, int g, int b, int a) {
    if (al_get_target_bitmap() == nullptr) return;
    al_clear_to_color(al_map_rgba(channel(r), channel(g), channel(b), channel(a)));
}

// `display` is only tested for null. al_flip_display takes no argument and flips the calling
// thread's current display, so the two must be the same.
void flipScreen(ALLEGRO_DISPLAY* display) {
    if (display == nullptr) return;
    al_flip_display();
}

ScreenStandIns screenStandIns;

void screenFlip(ALLEGRO_DISPLAY* display) {
    if (screenStandIns.flip != nullptr) {
        screenStandIns.flip(display);
        return;
    }
    flipScreen(display);
}

void screenRest(double seconds) {
    if (screenStandIns.rest != nullptr) {
        screenStandIns.rest(seconds);
        return;
    }
    al_rest(seconds);
}
