// The pace on a build with a clock and a sleep: see DesktopPace.h.
#include "pacing/DesktopPace.h"

#include <algorithm>

void DesktopPace::flip() {
    rest.busy();
    const PaceTime now = platform.now();
    // A display that shows a flip as soon as it is made offers a frame at any time: the flip's
    // frame is when it is due, or now when it is late.
    const PaceTime frame = std::max(now, pace.due());
    if (pace.offer(frame, !displayHolds) == FlipChoice::Skip) return;
    if (frame > now) platform.sleepUntil(frame);
    const PaceTime flipped = platform.now();
    platform.flip();
    displayHolds = platform.now() - flipped >= HELD;
}

bool DesktopPace::isEventQueueEmpty(ALLEGRO_EVENT_QUEUE* queue) {
    if (pace.stepBegins()) platform.flip();
    if (!platform.isEventQueueEmpty(queue)) {
        rest.busy();
        return false;
    }
    if (!rest.restsAfterEmptyPoll(platform.now())) return true;
    platform.waitForEvent(queue, PollRest::WAIT_SECONDS);
    return platform.isEventQueueEmpty(queue);
}
