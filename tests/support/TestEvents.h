// Hand-built input events for tests: a mouse event of any type at a window pixel, or a window
// close. A plain struct, so building one needs no Allegro start; the screen tests push them
// through a user event source, the rules tests hand them straight to the match.
#pragma once

#include <allegro5/allegro.h>

inline ALLEGRO_EVENT mouseEvent(ALLEGRO_EVENT_TYPE type, int x = 0, int y = 0,
                                unsigned button = 1) {
    ALLEGRO_EVENT event{};
    event.type = type;
    event.mouse.x = x;
    event.mouse.y = y;
    event.mouse.button = button;
    return event;
}

// The release of the left button at (x, y): what a click delivers.
inline ALLEGRO_EVENT releaseAt(int x, int y) {
    return mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_UP, x, y);
}
