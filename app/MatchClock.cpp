// Match clock and difficulty (placeholder until the rules land).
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
void updateDifficulty() {}
ClockFace clockFace(int32_t elapsed) {
    return {elapsed / 60, elapsed % 60};
}
