// The pace on a build with a clock and a sleep: see DesktopPace.h.
#include "pacing/DesktopPace.h"

#include <algorithm>

void DesktopPace::showNow() {
    platform.flip();
    pace.frameAt(platform.now());
}

void DesktopPace::flip() {
    pollRest.busy();
    const PaceTime now = platform.now();
    // A screen that flips once per event, with more events behind this one: go on to them
    // rather than wait (for the schedule, or for a display that holds its flips); the screen's
    // next flip draws over this picture.
    if (pace.mayPassOver(now) && !platform.isEventQueueEmpty(polledQueue)) {
        pace.passOver();
        return;
    }
    // A display that shows a flip as soon as it is made offers a frame at any time: the flip's
    // frame is when it is due, or now when it is late.
    const PaceTime frame = std::max(now, pace.due());
    if (pace.offer(frame, !displayHolds) == FlipChoice::Skip) return;
    if (frame > now) platform.sleepUntil(frame);
    const PaceTime flipped = platform.now();
    showNow();
    displayHolds = platform.now() - flipped >= HELD;
}

bool DesktopPace::isEventQueueEmpty(ALLEGRO_EVENT_QUEUE* queue) {
    if (pace.stepBegins()) showNow();
    polledQueue = queue;
    const bool tookEvent = !platform.isEventQueueEmpty(queue);
    pace.polled(tookEvent);
    if (tookEvent) {
        pollRest.busy();
        return false;
    }
    if (!pollRest.restsAfterEmptyPoll(platform.now())) return true;
    if (pace.showsBeforeWait()) showNow();
    platform.waitForEvent(queue, PollRest::WAIT_SECONDS);
    const bool came = !platform.isEventQueueEmpty(queue);
    pace.polled(came);
    return !came;
}

void DesktopPace::rest(double seconds) {
    if (pace.showsBeforeWait()) showNow();
    platform.rest(seconds);
}
