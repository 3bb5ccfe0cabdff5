// The wraps that pace a desktop build's game (Linux, Windows): the game executable's calls of
// al_flip_display and al_is_event_queue_empty go here (-Wl,--wrap=..., set where the build adds
// this file beside its platform file) and through DesktopPace, on the clock that the build's
// platform file provides (desktopClockNow, desktopSleepUntil). Not part of the pacing library,
// which stays free of Allegro: only the game executable links this file.
#include "pacing/DesktopPace.h"

#include <allegro5/allegro.h>

extern "C" {
void __real_al_flip_display(void);
bool __real_al_is_event_queue_empty(ALLEGRO_EVENT_QUEUE* queue);
}

namespace {

void waitForEvent(ALLEGRO_EVENT_QUEUE* queue, double seconds) {
    al_wait_for_event_timed(queue, nullptr, static_cast<float>(seconds));
}

DesktopPace pace({desktopClockNow, desktopSleepUntil, __real_al_flip_display,
                  __real_al_is_event_queue_empty, waitForEvent});

} // namespace

extern "C" {

void __wrap_al_flip_display(void) {
    pace.flip();
}

bool __wrap_al_is_event_queue_empty(ALLEGRO_EVENT_QUEUE* queue) {
    return pace.isEventQueueEmpty(queue);
}

} // extern "C"
