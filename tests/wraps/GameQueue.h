// The game's event queue for the tests of the wraps: a real Allegro queue fed through a user
// event source with hand-built events, each numbered (its mouse.x) so that a test can tell
// which one the game took.
#pragma once

#include "tests/support/TestEvents.h"

#include <allegro5/allegro.h>

struct GameQueue {
    GameQueue() {
        al_init_user_event_source(&source);
        queue = al_create_event_queue();
        al_register_event_source(queue, &source);
    }
    ~GameQueue() {
        al_destroy_event_queue(queue);
        al_destroy_user_event_source(&source);
    }
    GameQueue(const GameQueue&) = delete;
    GameQueue& operator=(const GameQueue&) = delete;

    // An event of the type, numbered, comes at the queue's end.
    bool arrive(ALLEGRO_EVENT_TYPE type, int number) {
        ALLEGRO_EVENT event = mouseEvent(type, number);
        return al_emit_user_event(&source, &event, nullptr);
    }

    ALLEGRO_EVENT_SOURCE source{};
    ALLEGRO_EVENT_QUEUE* queue = nullptr;
};
