// The pace on a build driven by animation frames: see FramePace.h.
#include "pacing/FramePace.h"

void FramePace::enterFrame(PaceTime at) {
    frame = at;
    resumedAt = pageNow();
    inFrame = true;
    pace.frameAt(at);
}

PaceTime FramePace::frameNow() const {
    // The frame's time and the page's clock are read apart (the page's clock only for the time
    // the game has kept the frame's task), so that the pace depends on the frames' times alone.
    return frame + (pageNow() - resumedAt);
}

void FramePace::showAtNextTurn() {
    // The page shows the picture when the game gives it its turn, whatever the pace says: the
    // rule takes that for the flip's due time. The game goes on within the frame that takes the
    // next flip.
    pace.offer(pace.due());
    const PaceTime shown = frame;
    enterFrame(pageFrameTaking(pace));
    waitedSince(shown);
}

void FramePace::waitedSince(PaceTime shown) {
    waitedSinceShown = true;
    shownAt = shown;
}

void FramePace::flip() {
    waitedSinceShown = false;
    pollRest.busy();
    // A screen that flips once per event, with more events behind this one: go on to them
    // within this frame rather than wait for the next; the screen's next flip draws over this
    // picture.
    if (inFrame && pace.mayPassOver(frameNow()) && pageEventsWaiting()) {
        pace.passOver();
        return;
    }
    // The first flip after a pause, in a frame whose task the game has kept for a flip's time
    // or more (the loading of a screen): that frame's time would start the schedule afresh in
    // the past, and the steps would make up the load with a burst. The same when the pause is
    // the task itself (a load that began soon after the last flip): the frame's time would
    // keep the schedule as it was, and the steps would make up the load all the same. The game
    // takes the page's next frame instead, as after a rest. (The page's clock only times the
    // task; the pace itself follows the frames' times.)
    if (inFrame && pageNow() - resumedAt >= FlipPace::FLIP_TIME &&
        (pace.startsAfresh(frame) || pace.pausedBy(frameNow())))
        inFrame = false;
    if (!inFrame) {
        // Drawn outside a frame (after a rest, a file's arrival): the game goes on within the
        // page's next frame, which shows the picture if the game gives the page its turn within
        // it (resumed in a later frame that takes the next flip, the game would draw over it).
        enterFrame(pageNextFrame());
    }
    switch (pace.offer(frame)) {
    case FlipChoice::Skip:
        return; // drawn over within this frame
    case FlipChoice::Show: {
        // The page shows this picture at the end of this frame's task; the game goes on within
        // the frame that takes the next flip.
        const PaceTime shown = frame;
        enterFrame(pageFrameTaking(pace));
        waitedSince(shown);
        return;
    }
    case FlipChoice::Wait:
        // The frame comes too early for this picture (it has shown one already, or the game
        // was given it for its events): the page shows it all the same.
        showAtNextTurn();
        return;
    }
}

bool FramePace::isEventQueueEmpty() {
    waitedSinceShown = false;
    if (pace.stepBegins()) enterFrame(pageNextFrame());
    bool waiting = pageEventsWaiting();
    pace.polled(waiting);
    if (waiting) {
        pollRest.busy();
        return false;
    }
    if (!pollRest.restsAfterEmptyPoll(pageNow())) return true;
    // The page shows the picture drawn last at the frame it gives the game.
    pace.showsBeforeWait();
    enterFrame(pageNextFrame());
    pollRest.busy();
    waiting = pageEventsWaiting();
    pace.polled(waiting);
    return !waiting;
}

void FramePace::rest(double seconds) {
    const PaceTime length = PaceTime(seconds * double(PACE_SECOND));
    PaceTime left = length;
    if (inFrame && waitedSinceShown) left = shownAt + length - frameNow();
    waitedSinceShown = false;
    if (left <= 0) return;
    pageRest(left);
    leftFrame();
}

void FramePace::leftFrame() {
    waitedSinceShown = false;
    pace.showsBeforeWait();
    inFrame = false;
}
