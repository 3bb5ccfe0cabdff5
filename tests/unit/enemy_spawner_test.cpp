// The enemy spawner: the weights at each boundary, the spawn period, a full line.
#include "app/EnemySpawner.h"
#include "app/Match.h"
#include "app/MatchClock.h"
#include "troop_lines.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace testlines;

// Rolls run from 0 to 99 and split into three bands in the order curto, suporte, longo. At level
// 1, 0 to 69 give curto, 70 to 79 suporte and 80 to 99 longo; higher levels shrink the curto band.
TEST(EnemyKind, WeightsChangeAtEachBoundary) {
    const struct {
        int level;
        int lastCurto, firstSuporte, lastSuporte, firstLongo;
    } cases[] = {
        {1, 69, 70, 79, 80},
        {2, 59, 60, 69, 70},
        {3, 39, 40, 59, 60},
        {4, 29, 30, 49, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        EXPECT_EQ(enemyKindForRoll(c.level, 0), KIND_CURTO);
        EXPECT_EQ(enemyKindForRoll(c.level, c.lastCurto), KIND_CURTO);
        EXPECT_EQ(enemyKindForRoll(c.level, c.firstSuporte), KIND_SUPORTE);
        EXPECT_EQ(enemyKindForRoll(c.level, c.lastSuporte), KIND_SUPORTE);
        EXPECT_EQ(enemyKindForRoll(c.level, c.firstLongo), KIND_LONGO);
        EXPECT_EQ(enemyKindForRoll(c.level, 99), KIND_LONGO);
        // Indexed by kind, so the kinds returned must lie between 0 and 3. Counting all 100 rolls
        // catches a stray kind inside a band that the edge checks would miss; at level 3 the
        // counts are 40, 20 and 40.
        int counts[4] = {};
        for (int r = 0; r < 100; ++r)
            ++counts[enemyKindForRoll(c.level, r)];
        EXPECT_EQ(counts[KIND_CURTO], c.lastCurto + 1);
        EXPECT_EQ(counts[KIND_SUPORTE], c.lastSuporte - c.lastCurto);
        EXPECT_EQ(counts[KIND_LONGO], 99 - c.lastSuporte);
    }
}

TEST(EnemyKind, ChooseDrawsOneNumberAndDoesNotSeed) {
    for (int level = 1; level <= 4; ++level) {
        std::srand(1234u + level);
        int first = std::rand() % 100, second = std::rand() % 100;
        // The same seed replays the same sequence, so the two choices must match the two draws in
        // order. A choice that drew twice or seeded by itself would generally spoil the second
        // match.
        std::srand(1234u + level);
        EXPECT_EQ(chooseEnemyKind(level), enemyKindForRoll(level, first));
        EXPECT_EQ(chooseEnemyKind(level), enemyKindForRoll(level, second));
    }
}

// Calls 1 to 25 just count. The next call spawns and leaves the counter at 1 rather than 0,
// because the spawning call is itself the first of the new period.
TEST(SpawnStep, CountsToTwentyFiveThenSpawnsAtTheBack) {
    Match match;
    fill(match.enemyLine, {troopAt(KIND_CURTO, 300)});
    match.spawnCounter = 0;
    for (int i = 1; i <= 25; ++i) {
        spawnStep(match);
        EXPECT_EQ(match.spawnCounter, i);
    }
    EXPECT_EQ(match.enemyLine.count, 1);

    resetMatchStartAt(0, 0); // level 1: any kind may come
    spawnStep(match);
    EXPECT_EQ(match.spawnCounter, 1);
    ASSERT_EQ(match.enemyLine.count, 2);
    const Troop& spawned = match.enemyLine.tail->troop;
    EXPECT_EQ(spawned.x, ENEMY_ENTRY_X);
    // The templates are cast to a common Troop reference so that the conditional picks the
    // template itself, not a copy.
    const Troop& kindTemplate =
        spawned.kind == KIND_CURTO   ? static_cast<const Troop&>(match.icurtoTemplate)
        : spawned.kind == KIND_LONGO ? static_cast<const Troop&>(match.ilongoTemplate)
                                     : static_cast<const Troop&>(match.isuporteTemplate);
    EXPECT_EQ(kindTemplate.x, ENEMY_ENTRY_X); // the template keeps the position
    EXPECT_EQ(spawned.hp, kindTemplate.hp);
    EXPECT_EQ(spawned.attack, kindTemplate.attack);
    EXPECT_FALSE(spawned.attacking);
}

// The step seeds rand() with the current second itself: whatever seed was set before, the
// choice draws the first number of that second's sequence.
TEST(SpawnStep, SeedsWithTheCurrentSecondBeforeChoosing) {
    auto firstDraw = [](unsigned seed) {
        std::srand(seed);
        return std::rand();
    };
    RecordedSpawnChoice choice;
    Match match;
    match.spawnCounter = SPAWN_PERIOD;
    const int underSeedOne = firstDraw(1);
    // firstDraw() has used up a number, so seed 1 is set again. If the step did not seed, the
    // choice would draw underSeedOne, which the checks below rule out.
    std::srand(1);
    const std::time_t before = std::time(nullptr);
    spawnStep(match);
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(RecordedSpawnChoice::calls(), 1);
    // The second may turn during the step: either second's draw is right.
    std::vector<int> secondsDraws;
    // The clock is read on both sides of the step, so the second it seeded with lies in this
    // inclusive range, usually a single value.
    for (std::time_t t = before; t <= after; ++t)
        secondsDraws.push_back(firstDraw(static_cast<unsigned>(t)));
    // A precondition of the test: if a candidate second drew the same number as seed 1, a step
    // that never seeded could not be told apart.
    ASSERT_EQ(std::count(secondsDraws.begin(), secondsDraws.end(), underSeedOne), 0)
        << "seed 1 would draw the same number";
    EXPECT_EQ(std::count(secondsDraws.begin(), secondsDraws.end(), RecordedSpawnChoice::lastDraw()),
              1)
        << "drew " << RecordedSpawnChoice::lastDraw();
    ASSERT_EQ(match.enemyLine.count, 1);
    EXPECT_EQ(match.enemyLine.head->troop.kind,
              enemyKindForRoll(DifficultyLevel, RecordedSpawnChoice::lastDraw() % 100));
}

TEST(SpawnStep, EachKindCopiesItsOwnTemplate) {
    const struct {
        int kind;
        int hp, attack;
    } cases[] = {{KIND_CURTO, 500, 50}, {KIND_LONGO, 400, 35}, {KIND_SUPORTE, 100, 100}};
    for (const auto& c : cases) {
        // Fixes the choice for this row, so the spawned troop depends on the template copied and
        // not on a roll. A counter at SPAWN_PERIOD makes the very next step spawn.
        FixedSpawnKind fixed(c.kind);
        Match match;
        match.spawnCounter = SPAWN_PERIOD;
        spawnStep(match);
        ASSERT_EQ(match.enemyLine.count, 1);
        EXPECT_EQ(match.enemyLine.head->troop.kind, c.kind);
        EXPECT_EQ(match.enemyLine.head->troop.hp, c.hp);
        EXPECT_EQ(match.enemyLine.head->troop.attack, c.attack);
        EXPECT_EQ(match.enemyLine.head->troop.x, 800);
    }
}

TEST(SpawnStep, AFullLineLosesTheTroopAndStartsCountingAgain) {
    Match match;
    for (int i = 0; i < 5; ++i)
        fill(match.enemyLine, {troopAt(KIND_LONGO, 300 + 50 * i)});
    // Keeps the node addresses, so the check proves that the same five troops remain in the same
    // order, not merely equal ones.
    std::vector<Troop*> before = troops(match.enemyLine);
    match.spawnCounter = SPAWN_PERIOD;
    spawnStep(match);
    // The counter restarts although nothing was added, so a lost troop is not retried on the next
    // step; a whole period has to pass first.
    EXPECT_EQ(match.spawnCounter, 1);
    EXPECT_EQ(troops(match.enemyLine), before);
    EXPECT_EQ(positions(match.enemyLine), (std::vector<int>{300, 350, 400, 450, 500}));
}

} // namespace
