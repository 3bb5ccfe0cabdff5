// The pace on a build whose display shows frames only when the page's animation frames come
// (the browser): the pacing rule of FlipPace.h applied where the game flips, polls and waits.
// web/platform.cpp takes over those calls and provides the page's waits for a frame.
//
// In a browser page the game runs on the page's thread and its picture reaches the screen
// when the game gives the page its turn: a flip that is shown suspends the game until the
// animation frame that takes the next flip, and the game then draws that flip within the
// frame. A flip that is skipped returns at once, so its picture is drawn over before the page
// shows anything. The page asks the rule for each animation frame whether it takes the next
// flip (FlipPace::takes), a plain call that does not resume the game.
#pragma once

#include "pacing/FlipPace.h"

// The page's waits, from the browser build's platform file (web/platform.cpp). Plain functions
// rather than pointers: a wait suspends the game's whole stack, and the build that suspends it
// (emscripten's Asyncify) follows only direct calls to the functions that can wait.
//
// Suspends the game until an animation frame for which `takes` says yes, and returns its time.
// The page shows the picture last drawn at the first frame after the suspension.
PaceTime pageFrameTaking(const FlipPace& rule);
// Suspends the game until the next animation frame, and returns its time.
PaceTime pageNextFrame();

class FramePace {
  public:
    // In place of the display's flip, once the game has drawn its frame.
    void flip();
    // Before the game polls its event queue (a step begins): shows a picture it still owes.
    void beforePoll();
    // After a poll found the queue `empty` at `now` (the page's clock): gives the page its
    // turn, until the next animation frame, when the polls have found nothing for a moment.
    // True when it did (the queue is then worth a look again).
    bool afterPoll(bool empty, PaceTime now);
    // The game gave the page its turn some other way (a timed rest, a file's arrival): it no
    // longer runs within an animation frame.
    void leftFrame() { inFrame = false; }

    const FlipPace& rule() const { return pace; }

  private:
    FlipPace pace;
    PollRest rest;
    bool inFrame = false; // the game runs within the task of the animation frame at `frame`
    PaceTime frame = 0;
};
