// Whole frame-loop iterations without a window: input fed as events, the rules run in their
// order, the end of the match decided by the rules alone.
#include "app/EnemySpawner.h"
#include "app/Match.h"
#include "app/MatchClock.h"
#include "app/Recruitment.h"
#include "tests/support/TestEvents.h"
#include "troop_lines.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using namespace testlines;

const auto noEnd = [](const Side&, const Side&) { return false; };

struct Point {
    int x, y;
};
// Where a player clicks to buy a kind: the middle of its button.
constexpr Point buyButtonOf(TroopKind kind) {
    for (const BuyButton& button : BUY_BUTTONS)
        if (button.kind == kind)
            return {(button.area.left + button.area.right) / 2,
                    (button.area.top + button.area.bottom) / 2};
    return {-1, -1};
}
constexpr Point CURTO_BUTTON = buyButtonOf(KIND_CURTO), LONGO_BUTTON = buyButtonOf(KIND_LONGO),
                SUPORTE_BUTTON = buyButtonOf(KIND_SUPORTE);

void release(Match& match, Point at) {
    bool quit = false;
    handleMatchEvent(releaseAt(at.x, at.y), match, quit);
}

class MatchIterations : public testing::Test {
  protected:
    void SetUp() override { resetMatchStartAt(calendarSeconds(), calendarSeconds()); }
    Match match;
};

TEST_F(MatchIterations, BoughtCurtoEntersEightIterationsLaterAndEachReleaseDelaysIt) {
    const struct {
        std::set<int> releaseIterations; // over the longo button, with too little money
        int entersIn;
    } cases[] = {{{}, 9}, {{3}, 10}, {{2, 5, 6}, 12}, {{9}, 10}, {{8, 9, 10}, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.releaseIterations.size() << " delays");
        Match m;
        m.player.money = 24; // 25 after this iteration's income: exactly one curto
        for (int iteration = 1; iteration <= 20; ++iteration) {
            if (iteration == 1) release(m, CURTO_BUTTON);
            if (c.releaseIterations.count(iteration)) release(m, LONGO_BUTTON);
            runIterationRules(m, noEnd);
            if (iteration == 1) {
                ASSERT_EQ(m.reserveLine.count, 1);
                EXPECT_EQ(m.reserveLine.head->troop.countdown, 7);
                EXPECT_EQ(m.player.money, 0);
            }
            if (iteration < c.entersIn) {
                ASSERT_TRUE(m.playerLine.isEmpty()) << "iteration " << iteration;
            } else if (iteration == c.entersIn) {
                ASSERT_EQ(m.playerLine.count, 1) << "iteration " << iteration;
                EXPECT_EQ(m.playerLine.head->troop.x, 70);
                EXPECT_EQ(m.playerLine.head->troop.kind, KIND_CURTO);
                EXPECT_TRUE(m.reserveLine.isEmpty());
            }
        }
    }
}

// (A curto enters 8 iterations after its purchase: the test above.)
TEST_F(MatchIterations, LongoAndSuporteEnterThirteenIterationsAfterThePurchase) {
    const struct {
        Point button;
        int cost, kind, hp, entersIn; // bought in iteration 1
    } cases[] = {
        {LONGO_BUTTON, LONGO_COST, KIND_LONGO, 400, 1 + 13},
        {SUPORTE_BUTTON, SUPORTE_COST, KIND_SUPORTE, 100, 1 + 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        Match m;
        m.player.money = c.cost - 1; // the income of iteration 1 pays it exactly
        for (int iteration = 1; iteration <= c.entersIn; ++iteration) {
            if (iteration == 1) release(m, c.button);
            runIterationRules(m, noEnd);
            if (iteration == 1) {
                ASSERT_EQ(m.reserveLine.count, 1);
            }
            if (iteration < c.entersIn) {
                ASSERT_TRUE(m.playerLine.isEmpty()) << iteration;
            }
        }
        ASSERT_EQ(m.playerLine.count, 1);
        EXPECT_EQ(m.playerLine.head->troop.kind, c.kind);
        EXPECT_EQ(m.playerLine.head->troop.hp, c.hp);
        EXPECT_EQ(m.playerLine.head->troop.x, PLAYER_ENTRY_X);
        EXPECT_TRUE(m.reserveLine.isEmpty());
    }
}

// Both fronts kill each other in the iteration's combat. The advance still sees them (struck
// fronts stand still, and each follower is compared with its front, 40 pixels ahead: close
// enough to wait), and only then do the casualties leave: the followers end where they stood.
TEST_F(MatchIterations, FrontsKilledInAnIterationLeaveAfterTheAdvanceSoTheirFollowersStay) {
    Troop playerFront = troopAt(KIND_CURTO, 500), enemyFront = troopAt(KIND_CURTO, 540);
    playerFront.hp = 30;
    enemyFront.hp = 30;
    fill(match.playerLine, {playerFront, troopAt(KIND_CURTO, 460)});
    fill(match.enemyLine, {enemyFront, troopAt(KIND_CURTO, 580)});
    runIterationRules(match, noEnd);
    EXPECT_EQ(positions(match.playerLine), std::vector<int>{460});
    EXPECT_EQ(positions(match.enemyLine), std::vector<int>{580});
    EXPECT_EQ(match.playerLine.head->troop.hp, 500);
    EXPECT_EQ(match.enemyLine.head->troop.hp, 500);
    EXPECT_EQ(match.player.money, 1 + 10); // the income and the bounty of a curto
}

// The difficulty update comes before the spawn step: in the iteration where the level rises,
// the computer's troop is already chosen at the new level.
TEST_F(MatchIterations, TheSpawnChoiceGetsTheLevelOfItsOwnIteration) {
    const struct {
        int ticksBefore, levelBefore, levelSeen;
    } cases[] = {{1, 1, 2}, {1, 3, 4}, {0, 2, 2}, {1, 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ticksBefore << " ticks at level " << c.levelBefore);
        Match m;
        const int32_t now = calendarSeconds();
        resetMatchStartAt(now, now); // elapsed 0: a multiple of 10 and of 30
        DifficultyLevel = c.levelBefore;
        levelTicks = c.ticksBefore;
        m.spawnCounter = SPAWN_PERIOD;
        RecordedSpawnChoice choice;
        runIterationRules(m, noEnd);
        EXPECT_EQ(RecordedSpawnChoice::calls(), 1);
        EXPECT_EQ(RecordedSpawnChoice::lastLevel(), c.levelSeen);
        EXPECT_EQ(DifficultyLevel, c.levelSeen);
    }
}

TEST_F(MatchIterations, ComputerTroopsComeInIterations26_51And76) {
    std::vector<int> spawnIterations;
    for (int iteration = 1; iteration <= 100; ++iteration) {
        int before = match.enemyLine.count;
        runIterationRules(match, noEnd);
        bool newTail = match.enemyLine.tail != nullptr && match.enemyLine.tail->troop.x == 800;
        if (match.enemyLine.count > before || newTail) spawnIterations.push_back(iteration);
    }
    EXPECT_EQ(spawnIterations, (std::vector<int>{26, 51, 76}));
}

TEST_F(MatchIterations, ReplayEmptiesTheLinesAndResetsTheSidesButNotTheSpawnCounter) {
    FixedSpawnKind longos(KIND_LONGO);
    match.player.money = 500;
    for (int iteration = 1; iteration <= 60; ++iteration) {
        if (iteration % 5 == 0) release(match, CURTO_BUTTON);
        runIterationRules(match, noEnd);
    }
    ASSERT_FALSE(match.playerLine.isEmpty());
    ASSERT_FALSE(match.enemyLine.isEmpty());
    ASSERT_FALSE(match.reserveLine.isEmpty());
    match.enemy.baseHp = 1234;
    match.player.baseHp = 4321;
    const int counter = match.spawnCounter;
    ASSERT_LT(counter, SPAWN_PERIOD);

    int endChecks = 0;
    release(match, SUPORTE_BUTTON); // fails for want of money after the reset
    runIterationRules(match, [&](const Side& player, const Side&) {
        ++endChecks;
        EXPECT_EQ(player.money, match.player.money); // after this iteration's income
        return true;
    });
    EXPECT_EQ(endChecks, 1);
    EXPECT_TRUE(match.playerLine.isEmpty());
    EXPECT_TRUE(match.enemyLine.isEmpty());
    EXPECT_TRUE(match.reserveLine.isEmpty());
    EXPECT_EQ(match.player.money, 0);
    EXPECT_EQ(match.player.baseHp, BASE_START_HP);
    EXPECT_EQ(match.enemy.baseHp, BASE_START_HP);
    EXPECT_EQ(match.spawnCounter, counter + 1);
    EXPECT_EQ(match.pendingBuy, 0);
}

TEST_F(MatchIterations, ReplayInASpawnIterationSendsATroopIntoTheEmptiedLine) {
    FixedSpawnKind curtos(KIND_CURTO);
    for (int iteration = 1; iteration <= 25; ++iteration)
        runIterationRules(match, noEnd);
    ASSERT_EQ(match.spawnCounter, SPAWN_PERIOD);
    runIterationRules(match, [](const Side&, const Side&) { return true; });
    ASSERT_EQ(match.enemyLine.count, 1);
    EXPECT_EQ(match.enemyLine.head->troop.x, 800);
    EXPECT_EQ(match.spawnCounter, 1);
}

// Plays against a computer that sends only `enemyKind`, releasing the player's button whenever
// the purchase will be paid (income comes before buying) and the reserve has room. Returns the
// iteration whose end check found a fallen base, with both sides as that check saw them.
struct Outcome {
    int iteration = 0;
    Side player, enemy;
};
Outcome playToTheEnd(int enemyKind, Point button, int cost) {
    FixedSpawnKind computer(enemyKind);
    FixedHeal heal(12);
    Match match;
    Outcome outcome;
    for (int iteration = 1; iteration <= 5000 && outcome.iteration == 0; ++iteration) {
        if (match.player.money + 1 >= cost && !match.reserveLine.isFull()) release(match, button);
        runIterationRules(match, [&](const Side& player, const Side& enemy) {
            if (!player.isDefeated() && !enemy.isDefeated()) return false;
            outcome.iteration = iteration;
            outcome.player.baseHp = player.baseHp;
            outcome.enemy.baseHp = enemy.baseHp;
            return true; // replay
        });
    }
    // The replay left a fresh match behind.
    EXPECT_TRUE(match.playerLine.isEmpty());
    EXPECT_EQ(match.player.baseHp, BASE_START_HP);
    EXPECT_EQ(match.enemy.baseHp, BASE_START_HP);
    return outcome;
}

TEST_F(MatchIterations, CurtoAgainstCurtoWinsOnHitPoints) {
    Outcome outcome = playToTheEnd(KIND_CURTO, CURTO_BUTTON, CURTO_COST);
    ASSERT_GT(outcome.iteration, 0) << "no base fell";
    EXPECT_EQ(outcome.enemy.baseHp, 0);
    EXPECT_EQ(outcome.player.baseHp, BASE_START_HP);
    // At 50 a strike, 200 strikes at least after the first troop has crossed the lane.
    EXPECT_GT(outcome.iteration, 68 + 200);
}

TEST_F(MatchIterations, LongoAgainstLongoLosesOnHitPoints) {
    Outcome outcome = playToTheEnd(KIND_LONGO, LONGO_BUTTON, LONGO_COST);
    ASSERT_GT(outcome.iteration, 0) << "no base fell";
    EXPECT_EQ(outcome.player.baseHp, 0);
    EXPECT_EQ(outcome.enemy.baseHp, BASE_START_HP);
    EXPECT_GT(outcome.iteration, 26 + 70 + 10000 / 35);
}

} // namespace
