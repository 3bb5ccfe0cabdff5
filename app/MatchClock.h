// The match clock and the difficulty level: process-wide values shared by the head-up display,
// the difficulty update, the enemy spawner, the title menu and the end screen.
//
// The clock counts whole calendar seconds since the match began; the level (1 to 4) sets the
// weights of the computer's troop kinds. Functions that read the calendar come in two forms:
// the named operation, and a pure form that takes the time as an argument for tests.
#pragma once

#include <cstdint>

struct ALLEGRO_FONT;

namespace MatchClock {
extern int32_t start; // calendar second at which the current match began
extern int32_t now;   // calendar second of the last refresh (the last timer draw)

// Draws "minutes:seconds" of now - start at the top centre, then refreshes `now`.
void drawMatchTime(ALLEGRO_FONT* font);
} // namespace MatchClock

extern int32_t DifficultyLevel; // 1 to 4
extern int32_t levelTicks; // iterations spent in seconds whose elapsed time is a multiple of 10

// The current calendar time in whole seconds (the C runtime's time()).
int32_t calendarSeconds();

// Restarts the clock and the level for a new match (title menu play, end screen replay).
void resetMatchStart();
// The same with the two clock readings given.
void resetMatchStartAt(int32_t firstReading, int32_t secondReading);

// Once per frame-loop iteration: counts level ticks and may raise the level.
void updateDifficulty();

// Minutes and seconds of an elapsed time, both truncated toward zero ("%d:%d").
struct ClockFace {
    int minutes;
    int seconds;
};
ClockFace clockFace(int32_t elapsedSeconds);
