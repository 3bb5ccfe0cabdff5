// The pacing rule of every build: see FlipPace.h.
#include "pacing/FlipPace.h"

PaceTime FlipPace::dueAt(std::int64_t flip) const {
    // From the schedule's start, so that 1/60 s never rounds the same way twice in a row.
    return start + flip * PACE_SECOND / FLIPS_PER_SECOND;
}

PaceTime FlipPace::due() const {
    return started ? dueAt(flips) : INT64_MIN;
}

bool FlipPace::takes(PaceTime frame) const {
    return !started || frame >= dueAt(flips) - EARLY;
}

FlipChoice FlipPace::offer(PaceTime frame, bool framesAtWill) {
    if (!started || frame - lastOffer > PAUSE || frame - dueAt(flips) > LAG) {
        // Afresh: this flip is due now, and the poses shown start over.
        started = true;
        start = frame;
        flips = 0;
        lastShownPose = -1;
    }
    lastOffer = frame;
    if (frame < dueAt(flips) - EARLY) return FlipChoice::Wait;

    const int pose = flipOfStep % 2;
    bool skip = false;
    if (!framesAtWill && frame >= dueAt(flips + 1) - EARLY) {
        // The frame comes so late that the next flip is due by then too: one of the two is
        // enough. A step's first flip leaves the frame to its second, unless the last pose
        // shown was the second's; a second flip leaves it to the next step's second, when that
        // one is due too, and only once its own step has been seen.
        if (pose == 0)
            skip = lastShownPose != 1;
        else
            skip = stepSeen && frame >= dueAt(flips + 2) - EARLY;
    }
    ++flips;
    ++flipOfStep;
    if (skip) {
        stepOwed = !stepSeen;
        return FlipChoice::Skip;
    }
    lastShownPose = pose;
    stepSeen = true;
    stepOwed = false;
    return FlipChoice::Show;
}

bool FlipPace::stepBegins() {
    const bool owed = stepOwed;
    if (owed) lastShownPose = (flipOfStep - 1) % 2;
    flipOfStep = 0;
    stepSeen = false;
    stepOwed = false;
    return owed;
}

bool PollRest::restsAfterEmptyPoll(PaceTime now) {
    if (idleSince < 0) idleSince = now;
    return now - idleSince >= MOMENT;
}
