// The match clock and the difficulty level.
#include "app/MatchClock.h"

#include <ctime>

int32_t calendarSeconds() {
    return static_cast<int32_t>(std::time(nullptr));
}

namespace MatchClock {
int32_t start = calendarSeconds();
int32_t now = calendarSeconds();
} // namespace MatchClock

int32_t DifficultyLevel = 1;
int32_t levelTicks = 0;

void resetMatchStartAt(int32_t firstReading, int32_t secondReading) {
    MatchClock::start = firstReading;
    MatchClock::now = secondReading;
    DifficultyLevel = 1;
    levelTicks = 0;
}
void resetMatchStart() {
    int32_t first = calendarSeconds();
    resetMatchStartAt(first, calendarSeconds());
}
void updateDifficulty() {
    // The difference of two int32 calendar readings always fits in 64 bits.
    int64_t elapsed = static_cast<int64_t>(MatchClock::now) - MatchClock::start;
    // Every iteration spent in a second that is a multiple of 10 counts, so within one such
    // second the parity of levelTicks flips on each iteration; in a multiple of 30 the level
    // rises on every other iteration until it reaches 4. C++'s remainder truncates toward
    // zero, so -10 and -30 (a clock set back) count as multiples too.
    if (elapsed % 10 == 0) ++levelTicks;
    if (elapsed % 30 == 0 && levelTicks % 2 == 0 && DifficultyLevel <= 3) ++DifficultyLevel;
}
ClockFace clockFace(int32_t elapsed) {
    // Both parts truncate toward zero, so a negative elapsed time gives two negative parts.
    return {elapsed / 60, elapsed % 60};
}
