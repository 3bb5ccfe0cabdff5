// The pace on a build with a clock and a sleep: see DesktopPace.h.
#include "pacing/DesktopPace.h"

#include <algorithm>

void DesktopPace::flip() {
    rest.busy();
    const PaceTime now = platform.now();
    // A screen that flips once per event, with more events behind this one, a picture shown
    // less than a flip's time ago: rather than wait (for the schedule, or for a display that
    // holds its flips), go on to those events; the screen's next flip draws over this picture.
    if (lastPollTookEvent && now < lastShown + FLIP_TIME - FlipPace::EARLY &&
        !platform.isEventQueueEmpty(polledQueue))
        return;
    // A display that shows a flip as soon as it is made offers a frame at any time: the flip's
    // frame is when it is due, or now when it is late.
    const PaceTime frame = std::max(now, pace.due());
    if (pace.offer(frame, !displayHolds) == FlipChoice::Skip) return;
    if (frame > now) platform.sleepUntil(frame);
    const PaceTime flipped = platform.now();
    platform.flip();
    lastShown = platform.now();
    displayHolds = lastShown - flipped >= HELD;
}

bool DesktopPace::isEventQueueEmpty(ALLEGRO_EVENT_QUEUE* queue) {
    if (pace.stepBegins()) {
        platform.flip();
        lastShown = platform.now();
    }
    polledQueue = queue;
    lastPollTookEvent = !platform.isEventQueueEmpty(queue);
    if (lastPollTookEvent) {
        rest.busy();
        return false;
    }
    if (!rest.restsAfterEmptyPoll(platform.now())) return true;
    platform.waitForEvent(queue, PollRest::WAIT_SECONDS);
    lastPollTookEvent = !platform.isEventQueueEmpty(queue);
    return !lastPollTookEvent;
}
