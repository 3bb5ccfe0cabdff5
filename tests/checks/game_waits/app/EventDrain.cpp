// The event drain may take an event with al_wait_for_event, and nothing else that waits.
#include <allegro5/allegro.h>
#include <unistd.h>

bool takePendingEvent(ALLEGRO_EVENT_QUEUE* queue, ALLEGRO_EVENT& event) {
    if (al_is_event_queue_empty(queue)) {
        usleep(1000);
        return false;
    }
    al_wait_for_event(queue, &event);
    return true;
}
