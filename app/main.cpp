// Frontline's entry point: start-up, the title menu, the frame loop of the matches, shutdown.
//
// Every long-lived object of the game is an automatic object here, built in the order the game
// needs them: the Stage (which starts Allegro and loads the battlefield's assets), the event
// queue and the 900 x 500 window, the intro, the match objects, the music and the title menu.
// Nothing is allocated per match.
#include "app/FrameLoop.h"
#include "app/Match.h"
#include "app/Stage.h"
#include "app/WindowIcon.h"
#include "screens/IntroSequence.h"
#include "screens/MenuScreen.h"
#include "screens/Soundtrack.h"

#include <allegro5/allegro.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int WINDOW_WIDTH = 900;
constexpr int WINDOW_HEIGHT = 500;

[[noreturn]] void failStartUp(const char* what) {
    std::fprintf(stderr, "frontline: %s\n", what);
    std::exit(1);
}

} // namespace

int main() {
    Stage stage;
    if (!stage.systemReady) failStartUp("cannot start the Allegro library");

    ALLEGRO_EVENT_QUEUE* eventQueue = al_create_event_queue();
    if (eventQueue == nullptr) failStartUp("cannot create the event queue");

    ALLEGRO_DISPLAY* display = al_create_display(WINDOW_WIDTH, WINDOW_HEIGHT);
    if (display == nullptr) {
        const char* x = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "frontline: cannot open the 900x500 game window (DISPLAY=%s); the game "
                     "needs a graphical desktop\n",
                     x ? x : "unset");
        al_destroy_event_queue(eventQueue);
        return 1;
    }
    // Our own icon for task bars and window switchers, rather than Allegro's logo. It outlives
    // the display, which is destroyed before the end of main.
    WindowIcon windowIcon;
    windowIcon.setOn(display);
    al_set_system_mouse_cursor(display, ALLEGRO_SYSTEM_MOUSE_CURSOR_DEFAULT);
    if (stage.mouseReady) al_register_event_source(eventQueue, al_get_mouse_event_source());
    // Registered now rather than after the first event, so that a window close made during the
    // intro is not lost: the title menu takes it and the game ends.
    al_register_event_source(eventQueue, al_get_display_event_source(display));

    IntroSequence intro;
    intro.play();
    stage.readyPicturesForWindow();

    bool quitRequested = false;
    {
        Match match;
        Soundtrack soundtrack;
        MenuScreen menu;
        menu.run(display, quitRequested, eventQueue);
        soundtrack.playGameMusic();
        if (!quitRequested) runFrameLoop(stage, match, display, eventQueue, quitRequested);

        al_destroy_display(display);
        al_destroy_event_queue(eventQueue);
        // The soundtrack, then the match objects, go out of scope here; the intro after them.
    }
    return 0;
}
