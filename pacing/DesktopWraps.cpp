// The wraps that pace a desktop build's game (Linux, Windows): the game executable's calls of
// al_flip_display, al_is_event_queue_empty and al_rest go here (-Wl,--wrap=..., in the wrap list
// of each build that adds this file beside its platform file) and through DesktopPace, on the
// clock that the build's platform file provides (desktopClockNow, desktopSleepUntil). Not part
// of the pacing library, which stays free of Allegro: only the game executable links this file.
#include "pacing/DesktopPace.h"

#include <allegro5/allegro.h>

extern "C" {
void __real_al_flip_display(void);
void __real_al_rest(double seconds);
}

namespace {

void waitForEvent(ALLEGRO_EVENT_QUEUE* queue, double seconds) {
    al_wait_for_event_timed(queue, nullptr, static_cast<float>(seconds));
}

DesktopPace pace({desktopClockNow, desktopSleepUntil, __real_al_flip_display, desktopQueueEmpty,
                  waitForEvent, __real_al_rest});

// The game's own thread: the one that flips. Where Allegro is linked statically (Windows), its
// own rests come through the wrap too: those of its display and sound threads, and on the game's
// thread those it makes while it destroys a display (waiting for the display's thread to end,
// with no display current any more) or joins a thread of its own. None is the pace's, and none
// may flip a display that is going: a picture is shown before a rest only on the game's thread
// with its display current.
thread_local bool gameThread = false;

} // namespace

extern "C" {

void __wrap_al_flip_display(void) {
    gameThread = true;
    pace.flip();
}

bool __wrap_al_is_event_queue_empty(ALLEGRO_EVENT_QUEUE* queue) {
    return pace.isEventQueueEmpty(queue);
}

void __wrap_al_rest(double seconds) {
    if (gameThread && al_get_current_display() != nullptr)
        pace.rest(seconds);
    else
        __real_al_rest(seconds);
}

} // extern "C"
