// MenuScreen: the title menu with its credits page, shown once between the intro and the first
// match, with the menu music playing. Its play button starts the match clock and hands over to
// the frame loop; a window close ends the program.
#pragma once

struct ALLEGRO_BITMAP;
struct ALLEGRO_DISPLAY;
struct ALLEGRO_EVENT_QUEUE;
union ALLEGRO_EVENT;

class MenuScreen {
  public:
    ALLEGRO_BITMAP* menuImage = nullptr;    // "img_menu.png"
    ALLEGRO_BITMAP* creditsImage = nullptr; // "img_creditos.png"

    // Loads the two pages.
    MenuScreen();

    // Shows the menu until play is pressed or `quitRequested` is set. On play the match clock
    // and difficulty have been reset and both pages destroyed.
    void run(ALLEGRO_DISPLAY* display, bool& quitRequested, ALLEGRO_EVENT_QUEUE*& eventQueue);
};
