// MenuScreen: the title menu with its credits page, shown once between the intro and the first
// match, with the menu music playing. Its play button starts the match clock and hands over to
// the frame loop; a window close ends the program.
//
// The page shown is a state: 1 the menu page, 2 the credits page, 0 leaving for the match. All
// three buttons are tested whichever page is shown. `handleMenuEvent` is the effect of one event
// on that state, so tests can feed it events.
#pragma once

#include "screens/ScreenDrawing.h"

struct ALLEGRO_BITMAP;
struct ALLEGRO_DISPLAY;
struct ALLEGRO_EVENT_QUEUE;
union ALLEGRO_EVENT;

inline constexpr int MENU_LEAVING = 0;
inline constexpr int MENU_PAGE = 1;
inline constexpr int CREDITS_PAGE = 2;

inline constexpr ScreenButton MENU_PLAY_BUTTON{300, 435, 178, 233};
inline constexpr ScreenButton MENU_CREDITS_BUTTON{481, 613, 178, 233};
inline constexpr ScreenButton MENU_BACK_BUTTON{159, 277, 314, 360};

// One event taken by the menu's drain, given the current page state; returns the new state. A
// release of any mouse button over play resets the match clock and the difficulty and leaves
// (state 0, which no later release changes); over credits shows the credits page; over back
// shows the menu page. A window close sets `quitRequested`. Anything else changes nothing.
int handleMenuEvent(const ALLEGRO_EVENT& event, int state, bool& quitRequested);

class MenuScreen {
  public:
    ALLEGRO_BITMAP* menuImage = nullptr;    // "img_menu.png"
    ALLEGRO_BITMAP* creditsImage = nullptr; // "img_creditos.png"

    // Loads the two pages.
    MenuScreen();

    // Shows the menu until play is pressed or `quitRequested` is set. The menu page is drawn as
    // soon as the menu starts, then the current page after every event taken. On play the match
    // clock and difficulty have been reset and both pages destroyed; after a window close the
    // pages are left to the end of the program.
    void run(ALLEGRO_DISPLAY* display, bool& quitRequested, ALLEGRO_EVENT_QUEUE*& eventQueue);

  private:
    // After an event: draws the current page and flips, or, when leaving, destroys both pages
    // (once) and flips.
    void showState(int state, ALLEGRO_DISPLAY* display);
};
