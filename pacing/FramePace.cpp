// The pace on a build driven by animation frames: see FramePace.h.
#include "pacing/FramePace.h"

void FramePace::flip() {
    rest.busy();
    if (inFrame) {
        switch (pace.offer(frame)) {
        case FlipChoice::Skip:
            return;
        case FlipChoice::Show:
            // The page shows this picture at the frame at hand; the game goes on within the
            // frame that takes the next flip.
            frame = pageFrameTaking(pace);
            return;
        case FlipChoice::Wait:
            break; // this frame has shown a flip already
        }
    }
    // Drawn outside a frame, or too early for this one: the page shows it at the next frame,
    // which is the one that takes it when the game does not draw again before its next wait.
    frame = pageFrameTaking(pace);
    inFrame = true;
    pace.offer(frame);
}

void FramePace::beforePoll() {
    if (!pace.stepBegins()) return;
    frame = pageNextFrame();
    inFrame = true;
}

bool FramePace::afterPoll(bool empty, PaceTime now) {
    if (!empty) {
        rest.busy();
        return false;
    }
    if (!rest.restsAfterEmptyPoll(now)) return false;
    frame = pageNextFrame();
    inFrame = true;
    rest.busy();
    return true;
}
