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
