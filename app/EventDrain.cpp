// Non-blocking event taking shared by every drain.
#include "app/EventDrain.h"

#include <allegro5/allegro.h>

bool takePendingEvent(ALLEGRO_EVENT_QUEUE* queue, ALLEGRO_DISPLAY* display, ALLEGRO_EVENT& event) {
    if (queue == nullptr || al_is_event_queue_empty(queue)) return false;
    // The queue was just found to hold an event, so this wait returns at once; on an empty queue
    // it would block.
    al_wait_for_event(queue, &event);
    if (display != nullptr) al_register_event_source(queue, al_get_display_event_source(display));
    return true;
}
