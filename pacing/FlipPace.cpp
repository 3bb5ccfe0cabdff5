// The pacing rule of every build: see FlipPace.h.
#include "pacing/FlipPace.h"

PaceTime FlipPace::dueAt(std::int64_t flip) const {
    // From the schedule's start, so that 1/60 s never rounds the same way twice in a row.
    return start + flip * PACE_SECOND / FLIPS_PER_SECOND;
}

void FlipPace::passOver() {
    // The next event's picture draws over this one: the step it may have owed is owed no more.
    unshown = Unshown::PassedOver;
    stepOwed = false;
}

PaceTime FlipPace::due() const {
    return started ? dueAt(flips) : INT64_MIN;
}

bool FlipPace::pausedBy(PaceTime at) const {
    return !started || at - lastOffer > PAUSE;
}

bool FlipPace::startsAfresh(PaceTime frame) const {
    return pausedBy(frame) || frame - dueAt(flips) > LAG;
}

bool FlipPace::takes(PaceTime frame) const {
    return !started || frame >= dueAt(flips) - EARLY;
}

FlipChoice FlipPace::offer(PaceTime frame, bool framesAtWill) {
    const bool afresh = startsAfresh(frame);
    if (afresh) {
        // Afresh: this flip is due now. After a pause the poses shown start over; a game that
        // lagged has kept playing, and the pose shown next is still the other one.
        if (!started || frame - lastOffer > PAUSE) lastShownPose = -1;
        started = true;
        start = frame;
        flips = 0;
    }
    lastOffer = frame;
    if (frame < dueAt(flips) - EARLY) return FlipChoice::Wait;

    const int pose = flipOfStep % 2;
    bool skip = false;
    if (afresh) {
        // A step's first flip in the pose shown last leaves the frame to its second.
        skip = pose == 0 && lastShownPose == 0;
    } else if (!framesAtWill && frame >= dueAt(flips + 1) - EARLY) {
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
        unshown = pose == 0 ? Unshown::SkippedA : Unshown::SkippedB;
        return FlipChoice::Skip;
    }
    lastShownPose = pose;
    stepSeen = true;
    stepOwed = false;
    unshown = Unshown::None;
    return FlipChoice::Show;
}

void FlipPace::markUnshownShown() {
    if (unshown == Unshown::SkippedA || unshown == Unshown::SkippedB) {
        lastShownPose = unshown == Unshown::SkippedA ? 0 : 1;
        stepSeen = true;
    }
    stepOwed = false;
    unshown = Unshown::None;
}

bool FlipPace::stepBegins() {
    const bool owed = stepOwed;
    if (owed) markUnshownShown();
    flipOfStep = 0;
    stepSeen = false;
    return owed;
}

bool FlipPace::mayPassOver(PaceTime now) const {
    return lastPollTookEvent && now < lastFrameAt + FLIP_TIME - EARLY;
}

bool FlipPace::showsBeforeWait() {
    if (unshown == Unshown::None) return false;
    markUnshownShown();
    return true;
}

bool PollRest::restsAfterEmptyPoll(PaceTime now) {
    if (idleSince < 0) idleSince = now;
    return now - idleSince >= MOMENT;
}
