// The title menu and its credits page.
#include "screens/MenuScreen.h"

#include "app/EventDrain.h"
#include "app/MatchClock.h"
#include "loading/AssetLoad.h"
#include "screens/Soundtrack.h"

#include <allegro5/allegro.h>

int handleMenuEvent(const ALLEGRO_EVENT& event, int state, bool& quitRequested) {
    if (event.type == ALLEGRO_EVENT_MOUSE_BUTTON_UP) {
        if (state == MENU_LEAVING) return state; // play was pressed: nothing changes it back
        const int x = event.mouse.x;
        const int y = event.mouse.y;
        if (MENU_PLAY_BUTTON.contains(x, y)) {
            // The match timer counts from the release of play.
            resetMatchStart();
            state = MENU_LEAVING;
        }
        if (MENU_CREDITS_BUTTON.contains(x, y)) {
            state = CREDITS_PAGE;
        } else if (MENU_BACK_BUTTON.contains(x, y)) {
            state = MENU_PAGE;
        }
    } else if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE) {
        quitRequested = true;
    }
    return state;
}

MenuScreen::MenuScreen() {
    menuImage = loadBitmapAsset("img_menu.png");
    creditsImage = loadBitmapAsset("img_creditos.png");
}

void MenuScreen::showState(int state, ALLEGRO_DISPLAY* display) {
    if (state == MENU_PAGE) {
        drawScreenPicture(menuImage, 0, 0);
    } else if (state == CREDITS_PAGE) {
        drawScreenPicture(creditsImage, 0, 0);
    } else if (state == MENU_LEAVING) {
        // Nulled as they go, so the pages are destroyed exactly once however many events
        // follow the play release.
        if (menuImage != nullptr) al_destroy_bitmap(menuImage);
        menuImage = nullptr;
        if (creditsImage != nullptr) al_destroy_bitmap(creditsImage);
        creditsImage = nullptr;
    }
    flipScreen(display);
}

void MenuScreen::run(ALLEGRO_DISPLAY* display, bool& quitRequested,
                     ALLEGRO_EVENT_QUEUE*& eventQueue) {
    Soundtrack soundtrack;
    soundtrack.playMenuMusic();
    int state = MENU_PAGE;
    // Show the menu at once: the intro left the window black, and waiting for the first event
    // (often a mouse movement) would look like a hung game.
    if (!quitRequested) showState(state, display);
    while (!quitRequested && state != MENU_LEAVING) {
        ALLEGRO_EVENT event;
        while (takePendingEvent(eventQueue, display, event)) {
            state = handleMenuEvent(event, state, quitRequested);
            showState(state, display);
        }
    }
    // The local soundtrack closes both its streams here, which stops the menu music.
}
