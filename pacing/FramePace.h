// The pace on a build whose display shows frames only when the page's animation frames come
// (the browser): the pacing rule, told in FlipPace.h, applied where the game flips, polls and
// waits, with the same decisions as the desktop's (DesktopPace.h). web/platform.cpp takes over
// those calls and provides the page's waits for a frame.
//
// What is the page's own: the game runs on the page's thread and its picture reaches the screen
// only when the game gives the page its turn, which shows whatever was drawn last. So a flip
// that is shown suspends the game until the animation frame that takes the next flip (the page
// asks the rule for each frame, FlipPace::takes, a plain call that does not resume the game),
// and the game then draws that flip within the frame; a flip that is skipped or passed over
// returns at once.
#pragma once

#include "pacing/FlipPace.h"

// The page's side, from the browser build's platform file (web/platform.cpp). Plain functions
// rather than pointers: a wait suspends the game's whole stack, and the build that suspends it
// (emscripten's Asyncify) follows only direct calls to the functions that can wait.
//
// Suspends the game until an animation frame for which `takes` says yes, and returns its time.
// The page shows the picture last drawn at the first frame after the suspension.
PaceTime pageFrameTaking(const FlipPace& rule);
// Suspends the game until the next animation frame, and returns its time.
PaceTime pageNextFrame();
// The page's clock now.
PaceTime pageNow();
// Whether events wait in the game's event queue (the queue it polls; a look that never waits).
bool pageEventsWaiting();
// Suspends the game for `length` on the page's clock (a timed wait: the page shows the picture
// last drawn at the frames that come meanwhile).
void pageRest(PaceTime length);

class FramePace {
  public:
    // In place of the display's flip, once the game has drawn its frame.
    void flip();
    // In place of a look at the event queue: a step begins (a picture still owed is shown), and
    // a look that has found nothing for a moment gives the page its turn until the next
    // animation frame, so that events come in, and looks again.
    bool isEventQueueEmpty();
    // In place of the game's rest. The rest counts from the frame that showed the game's last
    // picture: a flip that is shown suspends the game until the frame that takes the next flip,
    // and the time it waited there is rest already spent. A rest shorter than that wait (a
    // fade's step) is over: the game goes on within the frame, which shows its next picture, so
    // that a step of a flip and a short rest takes one flip's time, as on the desktop (whose
    // flip sleeps until the next is due, the rest within that sleep). Otherwise the page's turn
    // until the rest is over.
    void rest(double seconds);
    // The game gave the page its turn some other way (a file's arrival): the page showed the
    // picture drawn last, and the game no longer runs within an animation frame.
    void leftFrame();

    const FlipPace& rule() const { return pace; }

  private:
    void enterFrame(PaceTime at); // the game runs within the animation frame at `at`
    PaceTime frameNow() const;    // the time in the frames' terms, within a frame's task
    void showAtNextTurn();        // a picture the page shows whatever the pace says
    void waitedSince(PaceTime shown); // the game has waited since the frame at `shown`

    FlipPace pace;
    PollRest pollRest;
    bool inFrame = false; // the game runs within the task of the animation frame at `frame`
    PaceTime frame = 0;
    PaceTime resumedAt = 0; // the page's clock when the game was resumed within that frame
    // Since the frame at `shownAt` showed the game's last flip, the game has only waited for the
    // frame it runs in (a rest counts from there); false after anything else.
    bool waitedSinceShown = false;
    PaceTime shownAt = 0;
};
