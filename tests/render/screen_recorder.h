// Records what a screen shows: for the length of one test, the screens' flip and rest are
// replaced by recorders. Each flip hands the drawing target (a memory bitmap in the tests) to the
// test's `onFlip`, which keeps what it needs of the frame; each rest is noted in order among the
// flips, and nothing waits.
#pragma once

#include "screens/ScreenDrawing.h"

#include <allegro5/allegro.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class ScreenRecorder {
  public:
    using OnFlip = std::function<std::string(ALLEGRO_BITMAP* target)>;

    explicit ScreenRecorder(OnFlip onFlip) : onFlip_(std::move(onFlip)) {
        active_ = this;
        screenStandIns = {recordFlip, recordRest};
    }
    ~ScreenRecorder() {
        screenStandIns = saved_;
        active_ = nullptr;
    }
    ScreenRecorder(const ScreenRecorder&) = delete;
    ScreenRecorder& operator=(const ScreenRecorder&) = delete;

    // Everything shown and waited, in order: what `onFlip` said of each frame, and "rest S" with
    // the seconds to three places.
    const std::vector<std::string>& log() const { return log_; }
    int flips() const { return flips_; }

    static std::string restEntry(double seconds) {
        char text[32];
        std::snprintf(text, sizeof text, "rest %.3f", seconds);
        return text;
    }

  private:
    static void recordFlip(ALLEGRO_DISPLAY*) {
        ++active_->flips_;
        active_->log_.push_back(active_->onFlip_(al_get_target_bitmap()));
    }
    static void recordRest(double seconds) { active_->log_.push_back(restEntry(seconds)); }

    static inline ScreenRecorder* active_ = nullptr;
    OnFlip onFlip_;
    std::vector<std::string> log_;
    int flips_ = 0;
    ScreenStandIns saved_ = screenStandIns;
};
