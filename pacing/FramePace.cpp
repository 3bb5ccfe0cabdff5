// The pace on a build driven by animation frames: see FramePace.h.
#include "pacing/FramePace.h"

#include <algorithm>

void FramePace::enterFrame(PaceTime at) {
    frame = at;
    inFrame = true;
    pace.frameAt(at);
}

void FramePace::flip() {
    rest.busy();
    const PaceTime now = pageNow();
    // A screen that flips once per event, with more events behind this one: go on to them
    // within this frame rather than wait for the next; the screen's next flip draws over this
    // picture.
    if (pace.mayPassOver(now) && pageEventsWaiting()) {
        pace.passOver();
        return;
    }
    // Drawn within the frame that takes it: the page shows it at the end of this frame's task,
    // and the game goes on within the frame that takes the next flip. (A frame whose task the
    // game has kept for a flip's time and more, after a pause, is not taken: the schedule would
    // start afresh in the past and make up the time with a burst.)
    if (inFrame && !(now - frame >= FlipPace::FLIP_TIME && pace.startsAfresh(now))) {
        const FlipChoice choice = pace.offer(frame);
        if (choice == FlipChoice::Skip) return;
        if (choice == FlipChoice::Show) {
            enterFrame(pageFrameTaking(pace));
            return;
        }
    }
    // Drawn outside a frame (after a rest, a file's arrival), or within a frame too early for
    // it (one the game was given for its events): the page shows it when the game next gives
    // it its turn, whatever the pace says, since it shows what was drawn last. The rule takes
    // that for the flip's due time, or for now when the flip is late; the game goes on within
    // the frame that takes the next flip. Outside a frame, the game first waits for the next
    // frame and gives the page its turn again within it, so that this frame shows the picture:
    // resumed at once in a frame that takes the next flip, the game would draw over it.
    if (pace.offer(std::max(now, pace.due())) == FlipChoice::Skip) return;
    if (!inFrame) pageNextFrame();
    enterFrame(pageFrameTaking(pace));
}

bool FramePace::isEventQueueEmpty() {
    if (pace.stepBegins()) enterFrame(pageNextFrame());
    bool waiting = pageEventsWaiting();
    pace.polled(waiting);
    if (waiting) {
        rest.busy();
        return false;
    }
    if (!rest.restsAfterEmptyPoll(pageNow())) return true;
    // The page shows the picture drawn last at the frame it gives the game.
    pace.showsBeforeWait();
    enterFrame(pageNextFrame());
    rest.busy();
    waiting = pageEventsWaiting();
    pace.polled(waiting);
    return !waiting;
}

void FramePace::leftFrame() {
    pace.showsBeforeWait();
    inFrame = false;
}
