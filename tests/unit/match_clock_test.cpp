// The match clock and difficulty: updateDifficulty's table and edge cases, the reset, the
// clock face.
#include "app/MatchClock.h"

#include <gtest/gtest.h>

namespace {

// Elapsed is in seconds from the match start and may be negative, which puts the current reading
// before the start.
struct ClockState {
    int elapsed;
    int level;
    int ticks;
};

void setClock(const ClockState& s) {
    // The reset has to come first: it puts the level back to 1 and the ticks to 0, so it would
    // wipe out the two values set below.
    resetMatchStartAt(1000, 1000 + s.elapsed);
    DifficultyLevel = s.level;
    levelTicks = s.ticks;
}

// Elapsed stays 0, a multiple of both 10 and 30, so each call adds a tick and the level rises
// whenever the new tick count is even: at ticks 2, 4 and 6, and no further than 4.
TEST(Difficulty, FromAMatchStartTheLevelReachesFourInSixCalls) {
    resetMatchStartAt(5000, 5000);
    const struct {
        int ticks, level;
    } afterCall[] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}, {7, 4}, {8, 4}, {9, 4}};
    for (size_t i = 0; i < std::size(afterCall); ++i) {
        updateDifficulty();
        EXPECT_EQ(levelTicks, afterCall[i].ticks) << "call " << i + 1;
        EXPECT_EQ(DifficultyLevel, afterCall[i].level) << "call " << i + 1;
    }
}

// A tick needs an elapsed time divisible by 10; a level also needs one divisible by 30 and an even
// tick count after the increment. So {30, 2, 3} goes to 4 ticks and level 3, while {30, 3, 4}
// reaches 5 ticks and stays at 3. Negative multiples count too, as -30 shows.
TEST(Difficulty, EachCallByElapsedTime) {
    const struct {
        ClockState before;
        int ticksAfter, levelAfter;
    } cases[] = {
        {{10, 1, 0}, 1, 1},  {{10, 1, 1}, 2, 1}, {{20, 2, 5}, 6, 2}, {{5, 1, 0}, 0, 1},
        {{15, 2, 3}, 3, 2},  {{30, 2, 3}, 4, 3}, {{30, 3, 4}, 5, 3}, {{30, 3, 5}, 6, 4},
        {{30, 4, 5}, 6, 4},  {{60, 1, 1}, 2, 2}, {{0, 4, 1}, 2, 4},  {{-10, 1, 0}, 1, 1},
        {{-30, 1, 1}, 2, 2}, {{-5, 1, 1}, 1, 1}, {{31, 1, 1}, 1, 1}, {{40, 3, 0}, 1, 3},
    };
    for (const auto& c : cases) {
        setClock(c.before);
        updateDifficulty();
        EXPECT_EQ(levelTicks, c.ticksAfter) << "elapsed " << c.before.elapsed;
        EXPECT_EQ(DifficultyLevel, c.levelAfter) << "elapsed " << c.before.elapsed;
    }
}

TEST(Difficulty, ThirtySecondsWithLevelTwoAndThreeTicks) {
    setClock({30, 2, 3});
    updateDifficulty();
    EXPECT_EQ(levelTicks, 4);
    EXPECT_EQ(DifficultyLevel, 3);
    updateDifficulty();
    EXPECT_EQ(levelTicks, 5);
    EXPECT_EQ(DifficultyLevel, 3);
    updateDifficulty();
    EXPECT_EQ(levelTicks, 6);
    EXPECT_EQ(DifficultyLevel, 4);
}

TEST(MatchStart, ResetRestartsClockLevelAndTicks) {
    DifficultyLevel = 4;
    levelTicks = 77;
    resetMatchStartAt(100, 101);
    EXPECT_EQ(MatchClock::start, 100);
    EXPECT_EQ(MatchClock::now, 101);
    EXPECT_EQ(DifficultyLevel, 1);
    EXPECT_EQ(levelTicks, 0);

    // Moved off 1 again, since the reset above already left it there and a second reset could not
    // be told from none.
    DifficultyLevel = 3;
    int32_t before = calendarSeconds();
    resetMatchStart();
    int32_t after = calendarSeconds();
    EXPECT_GE(MatchClock::start, before);
    EXPECT_LE(MatchClock::start, MatchClock::now);
    EXPECT_LE(MatchClock::now, after);
    EXPECT_EQ(DifficultyLevel, 1);
    EXPECT_EQ(levelTicks, 0);
}

// Both parts carry the sign and minutes * 60 + seconds gives the elapsed time back: -61 is -1 and
// -1, where rounding down would give -2 and 59. Minutes run on past an hour, so 3600 shows as 60.
TEST(ClockFace, MinutesAndSecondsTruncateTowardZero) {
    const struct {
        int elapsed, minutes, seconds;
    } cases[] = {{0, 0, 0},     {59, 0, 59}, {60, 1, 0},    {61, 1, 1},   {3599, 59, 59},
                 {3600, 60, 0}, {-1, 0, -1}, {-59, 0, -59}, {-61, -1, -1}};
    for (const auto& c : cases) {
        ClockFace face = clockFace(c.elapsed);
        EXPECT_EQ(face.minutes, c.minutes) << c.elapsed;
        EXPECT_EQ(face.seconds, c.seconds) << c.elapsed;
    }
}

} // namespace
