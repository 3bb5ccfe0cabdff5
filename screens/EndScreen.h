// The end-of-match screen's buttons and the effect of one event on it, apart from the screen
// loop itself (`Stage::runEndScreen`), so tests can feed it events.
//
// The screen shows the lose picture when the player's base has fallen (tested first, so it also
// wins a tie) and otherwise the win picture, and waits for replay, quit or a window close.
#pragma once

#include "screens/ScreenDrawing.h"

union ALLEGRO_EVENT;
struct Side;

inline constexpr ScreenButton END_REPLAY_BUTTON{553, 656, 287, 338};
inline constexpr ScreenButton END_QUIT_BUTTON{694, 763, 287, 338};

// One event taken by the end screen's drain. A release of any mouse button over replay resets
// the match clock and the difficulty and returns true (the screen is left at once); over quit,
// or a window close, sets `quitRequested`. Everything else is ignored. Returns false unless
// replay was pressed.
bool handleEndScreenEvent(const ALLEGRO_EVENT& event, bool& quitRequested);

// Which of the Stage's two pictures the screen shows for these sides: the lose picture when the
// player's base has fallen, else the win picture when the computer's has, else none.
enum class EndPicture { None, Lose, Win };
EndPicture endPictureFor(const Side& player, const Side& enemy);
