// Taking events from the one event queue of the run without ever blocking.
//
// Every drain (title menu, frame loop, end screen) takes events only while the queue is not
// empty, and registers the display's event source again after each event taken, which is a
// no-op once it is registered (start-up already registers it, so no window close is lost).
#pragma once

union ALLEGRO_EVENT;
struct ALLEGRO_EVENT_QUEUE;
struct ALLEGRO_DISPLAY;

// Takes the next pending event into `event`; false (and nothing taken) when the queue is empty.
bool takePendingEvent(ALLEGRO_EVENT_QUEUE* queue, ALLEGRO_DISPLAY* display, ALLEGRO_EVENT& event);
