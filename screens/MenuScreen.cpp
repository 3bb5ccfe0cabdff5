// Title menu (placeholder: starts the match at once until the menu lands).
#include "screens/MenuScreen.h"

#include "app/MatchClock.h"

MenuScreen::MenuScreen() {}
void MenuScreen::run(ALLEGRO_DISPLAY*, bool&, ALLEGRO_EVENT_QUEUE*&) {
    resetMatchStart();
}
