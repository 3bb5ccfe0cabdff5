// The end-of-match screen: the win or lose picture, replay and quit.
#include "screens/EndScreen.h"

#include "app/EventDrain.h"
#include "app/MatchClock.h"
#include "app/Stage.h"

#include <allegro5/allegro.h>

bool handleEndScreenEvent(const ALLEGRO_EVENT& event, bool& quitRequested) {
    if (event.type == ALLEGRO_EVENT_MOUSE_BUTTON_UP) {
        const int x = event.mouse.x;
        const int y = event.mouse.y;
        if (END_REPLAY_BUTTON.contains(x, y)) {
            resetMatchStart();
            return true;
        }
        if (END_QUIT_BUTTON.contains(x, y)) quitRequested = true;
    } else if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE) {
        quitRequested = true;
    }
    return false;
}

EndPicture endPictureFor(const Side& player, const Side& enemy) {
    if (player.isDefeated()) return EndPicture::Lose;
    if (enemy.isDefeated()) return EndPicture::Win;
    return EndPicture::None;
}

bool Stage::runEndScreen(Side player, Side enemy, bool& quitRequested, ALLEGRO_DISPLAY* display,
                         ALLEGRO_EVENT_QUEUE*& eventQueue) {
    const EndPicture picture = endPictureFor(player, enemy);
    if (picture == EndPicture::None) return false;
    while (!quitRequested) {
        // Drawn over the last battlefield frame, without clearing it first.
        drawScreenPicture(picture == EndPicture::Lose ? loseImage : winImage, 0, 0);
        flipScreen(display);
        ALLEGRO_EVENT event;
        while (takePendingEvent(eventQueue, display, event)) {
            // Replay leaves at once: later events stay queued for the frame loop.
            if (handleEndScreenEvent(event, quitRequested)) return true;
        }
    }
    return true;
}
