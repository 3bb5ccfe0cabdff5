// The heal roll: seeds from the clock, the generator's known values, truncation.
#include "battle/HealRoll.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <random>

namespace {

// The same roll built from the standard library's minimal standard generator and canonical
// uniform, as a second opinion. Counts the pairs the polar method turned down.
double referenceNormal(uint32_t seed, int& rejected) {
    std::minstd_rand0 generator(seed);
    for (;;) {
        double u1 = std::generate_canonical<double, 53>(generator);
        double u2 = std::generate_canonical<double, 53>(generator);
        double x = 2 * u1 - 1, y = 2 * u2 - 1, s = x * x + y * y;
        if (s > 1 || s == 0) {
            ++rejected;
            continue;
        }
        return y * std::sqrt(-2 * std::log(s) / s);
    }
}

TEST(HealRoll, KnownSeedsGiveKnownHeals) {
    const struct {
        uint32_t seed;
        double z;
        int player; // mean 15, sd 5
        int enemy;  // mean 10, sd 2
    } cases[] = {{1, -0.1219658, 14, 9}, {42, -1.7141127, 6, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        EXPECT_NEAR(healNormalForSeed(c.seed), c.z, 5e-8);
        EXPECT_EQ(rollHealWithSeed(c.seed, PLAYER_HEAL_MEAN, PLAYER_HEAL_SD), c.player);
        EXPECT_EQ(rollHealWithSeed(c.seed, ENEMY_HEAL_MEAN, ENEMY_HEAL_SD), c.enemy);
    }
}

TEST(HealRoll, AgreesWithTheStandardGeneratorIncludingRejectedPairs) {
    int rejected = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed)
        ASSERT_EQ(healNormalForSeed(seed), referenceNormal(seed, rejected)) << "seed " << seed;
    for (uint32_t seed = 2147483646; seed > 2147483646 - 1000; --seed)
        ASSERT_EQ(healNormalForSeed(seed), referenceNormal(seed, rejected)) << "seed " << seed;
    EXPECT_GT(rejected, 100); // about a fifth of the pairs fall outside the unit circle
}

TEST(HealRoll, ResultsTruncateTowardZero) {
    // Seed 42 gives z = -1.7141127, so z * 1 + mean spans both sides of zero.
    const struct {
        double mean;
        int expected;
    } cases[] = {
        {0.8141127, 0},  // -0.9 -> 0, not -1
        {0.5141127, -1}, // -1.2 -> -1, not -2
        {2.0, 0},        // 0.29 -> 0
        {3.0, 1},        // 1.29 -> 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(rollHealWithSeed(42, c.mean, 1.0), c.expected) << "mean " << c.mean;
}

TEST(HealRoll, ClockReadingsReduceToSeeds) {
    const struct {
        int64_t nanoseconds;
        uint32_t seed;
    } cases[] = {
        {0, 1},
        {2147483647, 1},
        {4294967294, 1},
        {int64_t{7} << 32, 1},                // low 32 bits are 0
        {(int64_t{5} << 32) + 2147483647, 1}, // only the low 32 bits count
        {1, 1},
        {42, 42},
        {2147483646, 2147483646},
        {2147483648, 1},
        {4294967295, 1},
        {(int64_t{3} << 32) + 1000, 1000},
        {1700000000123456000,
         static_cast<uint32_t>((1700000000123456000ULL & 0xffffffffULL) % 2147483647ULL)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(healSeedFromClock(c.nanoseconds), c.seed) << c.nanoseconds;
}

TEST(HealRoll, SeedsOutsideTheGeneratorRangeAreReducedNotLooped) {
    // 0 and the modulus would freeze the generator at state 0 (an endless rejection loop);
    // larger numbers would start it past its range. They roll like their reduced seed.
    const struct {
        uint32_t seed, reduced;
    } cases[] = {{0, 1}, {2147483647, 1}, {4294967294, 1}, {3000000000u, 852516353}};
    for (const auto& c : cases)
        EXPECT_EQ(healNormalForSeed(c.seed), healNormalForSeed(c.reduced)) << c.seed;
}

TEST(HealRoll, ClockIsNanosecondsAtMicrosecondResolution) {
    int64_t first = healClockNanoseconds();
    EXPECT_EQ(first % 1000, 0);
    EXPECT_GT(first, int64_t{1'600'000'000} * 1'000'000'000); // after September 2020
}

// The heal clock is the calendar clock: a reading lies between two readings of system_clock
// taken around it. The calendar clock may be set while the three are taken; the steady clock
// shows that (the two spans then differ), and the readings are taken again.
TEST(HealRoll, ClockReadsTheCalendarClock) {
    using namespace std::chrono;
    auto nanos = [](system_clock::time_point t) {
        return duration_cast<nanoseconds>(t.time_since_epoch()).count();
    };
    for (int attempt = 0; attempt < 20; ++attempt) {
        const auto steadyBefore = steady_clock::now();
        const auto before = system_clock::now();
        const int64_t reading = healClockNanoseconds();
        const auto after = system_clock::now();
        const auto steadySpan = steady_clock::now() - steadyBefore;
        const auto calendarSpan = after - before;
        if (calendarSpan < nanoseconds{0} || calendarSpan - steadySpan > milliseconds{1} ||
            steadySpan - calendarSpan > milliseconds{1})
            continue; // the calendar clock was set meanwhile
        EXPECT_GE(reading, nanos(before) / 1000 * 1000);
        EXPECT_LE(reading, nanos(after));
        return;
    }
    FAIL() << "the calendar clock was set during each of 20 tries";
}

TEST(HealRoll, OneSeedGivesOneNormalForAnyMeanAndDeviation) {
    for (uint32_t seed : {1u, 2u, 42u, 1000u, 2147483646u}) {
        double z = healNormalForSeed(seed);
        EXPECT_EQ(rollHealWithSeed(seed, 15, 5), static_cast<int>(z * 5 + 15)) << seed;
        EXPECT_EQ(rollHealWithSeed(seed, 10, 2), static_cast<int>(z * 2 + 10)) << seed;
    }
}

TEST(HealRoll, ClockRollsStayNearTheMean) {
    // Far tails are possible but would take z beyond 8; anything there is a fault.
    for (int i = 0; i < 200; ++i) {
        int player = rollHeal(PLAYER_HEAL_MEAN, PLAYER_HEAL_SD);
        EXPECT_GE(player, 15 - 40);
        EXPECT_LE(player, 15 + 40);
        int enemy = rollHeal(ENEMY_HEAL_MEAN, ENEMY_HEAL_SD);
        EXPECT_GE(enemy, 10 - 16);
        EXPECT_LE(enemy, 10 + 16);
    }
}

} // namespace
