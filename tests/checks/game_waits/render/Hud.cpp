// Drawing that rests by itself rather than through screenRest.
#include <allegro5/allegro.h>
#include <unistd.h>

void drawHudSlowly() {
    al_rest(0.1);
    // A digit separator is no character literal: the call after it, on its line, is read.
    // clang-format off
    const int delay = 1'000; usleep(delay); const char mark = 'x';
    // clang-format on
    (void)mark;
}

// The flip and a file's load handed on as pointers: the browser could not suspend the game in
// whatever calls them.
void (*const flipLater)(ALLEGRO_DISPLAY*) = screenFlip;
ALLEGRO_BITMAP* (*const loadLater)(const char*) = &al_load_bitmap;
