// Only the latest of a run of mouse moves reaches the game: see LatestMove.h.
#include "input/LatestMove.h"

#include <allegro5/allegro.h>

namespace {
// The last of a run of mouse moves taken out of the game's queue, which the game takes next.
ALLEGRO_EVENT_QUEUE* heldQueue = nullptr;
ALLEGRO_EVENT heldMove;
bool holding = false;
} // namespace

extern "C" {
bool __real_al_is_event_queue_empty(ALLEGRO_EVENT_QUEUE* queue);
void __real_al_wait_for_event(ALLEGRO_EVENT_QUEUE* queue, ALLEGRO_EVENT* event);

void __wrap_al_wait_for_event(ALLEGRO_EVENT_QUEUE* queue, ALLEGRO_EVENT* event) {
    if (holding && queue == heldQueue) {
        holding = false;
        if (event != nullptr) *event = heldMove;
        return;
    }
    __real_al_wait_for_event(queue, event);
}
} // extern "C"

bool queueEmptyKeepingLatestMove(ALLEGRO_EVENT_QUEUE* queue) {
    if (holding && queue != heldQueue) return __real_al_is_event_queue_empty(queue);
    ALLEGRO_EVENT next;
    while (al_peek_next_event(queue, &next) && next.type == ALLEGRO_EVENT_MOUSE_AXES) {
        al_drop_next_event(queue);
        heldMove = next;
        heldQueue = queue;
        holding = true;
    }
    return !holding && __real_al_is_event_queue_empty(queue);
}
