// A screen that waits in the ways the ports cannot take over, beside the one it may:
// screenRest(0.5), al_rest(0.5) and usleep(500) in a comment are no calls.
#include "screens/TitleWait.h"

#include <allegro5/allegro.h>

#include <chrono>
#include <thread>

void waitForTitle(ALLEGRO_EVENT_QUEUE* queue, std::thread& loader) {
    ALLEGRO_EVENT event;
    al_wait_for_event(queue, &event);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    loader.join();
    const char* note = "nor is al_rest(1.0) in a string";
    (void)note;
    screenRest(0.5);
}
