// Front-line combat: reaches and bounds of the front rules, the second-place rules and the
// base rules, for both sides.
#include "battle/Side.h"
#include "battle/TroopQueue.h"
#include "troop_lines.h"

#include <gtest/gtest.h>

namespace {

using namespace testlines;

// Picks which side's rules a test exercises. Each table row names a Stepper, Battle turns it into
// the acting line, the opposing line and the opposing base, and step() runs one fight() for that
// side alone. The rows set flags beforehand to the opposite of what they expect, or try both
// values, so a rule that forgets to write a flag shows up as well as one that writes too many.
enum class Stepper { Player, Computer };

const char* name(Stepper s) {
    return s == Stepper::Player ? "player" : "computer";
}

// One fresh battlefield per case, so no hit points, flags or heal counts carry over between rows.
// The accessors return references into this object, so they must not outlive it.
struct Battle {
    PlayerLine playerLine{5};
    EnemyLine enemyLine{5};
    Side player, enemy;
    // Makes a heal worth 7 points. The tests never read this member by name; they ask FixedHeal's
    // static functions how often and with what mean and deviation a heal was drawn.
    FixedHeal heal{7};

    TroopQueue& own(Stepper s) {
        // The two lines are different classes, so both arms are cast to the shared base reference.
        // That gives the conditional one type and keeps it naming the real line rather than a
        // copy.
        return s == Stepper::Player ? static_cast<TroopQueue&>(playerLine)
                                    : static_cast<TroopQueue&>(enemyLine);
    }
    TroopQueue& opposing(Stepper s) {
        return s == Stepper::Player ? static_cast<TroopQueue&>(enemyLine)
                                    : static_cast<TroopQueue&>(playerLine);
    }
    Side& opposingSide(Stepper s) { return s == Stepper::Player ? enemy : player; }
    // Calls fight() on the concrete line, handing it the opposing line and the side whose base it
    // may hit. The other side does not answer here, so changes to hit points come from one step's
    // rules.
    void step(Stepper s) {
        if (s == Stepper::Player)
            playerLine.fight(enemyLine, enemy);
        else
            enemyLine.fight(playerLine, player);
    }
};

// Behind the front by `distance`, in the direction the side comes from.
int behind(Stepper s, int frontX, int distance) {
    // The player comes from low x and the computer from high x. 60 behind a player front at 700 is
    // 640; 60 behind a computer front at 750 is 810.
    return s == Stepper::Player ? frontX - distance : frontX + distance;
}

// What the front rule does to hit points and flags. Strikes: the opposing front loses hit points
// and the own front's flag goes up. TakesHit: the own front loses them and its flag goes down.
// Both leave the follower's flag alone, while ClearsAll hurts nobody and lowers both flags.
enum class FrontOutcome { Strikes, TakesHit, ClearsAll };

// Pairs each reach with the first x beyond it: a player curto at 700 strikes at 750 but not at
// 751, and the computer's at 750 strikes at 700 but not at 699. Fronts that have passed each
// other, such as 760 against 700, still count as in reach.
TEST(Combat, FrontRulesReachTheirBoundsOnBothSides) {
    const struct {
        Stepper side;
        int kind;
        int ownX, opposingX;
        FrontOutcome outcome;
    } cases[] = {
        {Stepper::Player, KIND_CURTO, 700, 750, FrontOutcome::Strikes}, // gap 50
        {Stepper::Player, KIND_CURTO, 700, 751, FrontOutcome::ClearsAll},
        {Stepper::Player, KIND_CURTO, 760, 700, FrontOutcome::Strikes}, // overlapping fronts
        {Stepper::Player, KIND_LONGO, 600, 750, FrontOutcome::Strikes}, // gap 150
        {Stepper::Player, KIND_LONGO, 600, 751, FrontOutcome::ClearsAll},
        {Stepper::Player, KIND_SUPORTE, 700, 750, FrontOutcome::TakesHit},
        {Stepper::Player, KIND_SUPORTE, 700, 751, FrontOutcome::ClearsAll},
        {Stepper::Computer, KIND_CURTO, 750, 700, FrontOutcome::Strikes},
        {Stepper::Computer, KIND_CURTO, 750, 699, FrontOutcome::ClearsAll},
        {Stepper::Computer, KIND_CURTO, 600, 700, FrontOutcome::Strikes},
        {Stepper::Computer, KIND_LONGO, 750, 600, FrontOutcome::Strikes},
        {Stepper::Computer, KIND_LONGO, 750, 599, FrontOutcome::ClearsAll},
        {Stepper::Computer, KIND_SUPORTE, 750, 700, FrontOutcome::TakesHit},
        {Stepper::Computer, KIND_SUPORTE, 750, 699, FrontOutcome::ClearsAll},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << name(c.side) << " kind " << c.kind << " at " << c.ownX
                                        << " against " << c.opposingX);
        Battle b;
        // The follower is a curto, which has no second-place rule: its flag shows only what the
        // front rule did to the whole line.
        Troop front = troopAt(c.kind, c.ownX);
        // Starts the flag opposite to the expected result: down before a strike, up before a hit
        // taken or a clear. A rule that left the flag untouched would therefore fail.
        front.attacking = c.outcome != FrontOutcome::Strikes;
        Troop follower = troopAt(KIND_CURTO, behind(c.side, c.ownX, 60));
        follower.attacking = true;
        fill(b.own(c.side), {front, follower});
        Troop opposing = troopAt(KIND_CURTO, c.opposingX);
        fill(b.opposing(c.side), {opposing});

        b.step(c.side);

        // Reads the troops inside the lines after the step, while the locals front and opposing
        // still hold the values from before it. The follower is reached through head->next, so the
        // step must leave both nodes in place.
        Troop& ownFront = b.own(c.side).head->troop;
        Troop& ownFollower = b.own(c.side).head->next->troop;
        Troop& opposingFront = b.opposing(c.side).head->troop;
        switch (c.outcome) {
        case FrontOutcome::Strikes:
            EXPECT_EQ(opposingFront.hp, opposing.hp - front.attack);
            EXPECT_EQ(ownFront.hp, front.hp);
            EXPECT_TRUE(ownFront.attacking);
            EXPECT_TRUE(ownFollower.attacking);
            break;
        case FrontOutcome::TakesHit:
            // The suporte pays in its own step: it starts with 100 and loses the opposing curto's
            // 50, while the curto keeps its 500.
            EXPECT_EQ(ownFront.hp, front.hp - opposing.attack);
            EXPECT_EQ(opposingFront.hp, opposing.hp);
            EXPECT_FALSE(ownFront.attacking);
            EXPECT_TRUE(ownFollower.attacking);
            break;
        case FrontOutcome::ClearsAll:
            EXPECT_EQ(ownFront.hp, front.hp);
            EXPECT_EQ(opposingFront.hp, opposing.hp);
            EXPECT_FALSE(ownFront.attacking);
            EXPECT_FALSE(ownFollower.attacking);
            break;
        }
        // As long as a troop stands on the opposing line, the base must stay untouched, whatever
        // the front rule did.
        EXPECT_EQ(b.opposingSide(c.side).baseHp, BASE_START_HP);
    }
}

TEST(Combat, SecondPlaceRulesReachTheirBoundsOnBothSides) {
    // The front stands where its own rule leaves the flags alone (a curto striking at gap 50)
    // or clears them all (gap 60), so the second place's own effect shows.
    const struct {
        Stepper side;
        int secondKind;
        int distanceBehindFront;
        bool frontInReach;
        bool secondActs;
    } cases[] = {
        // longo over its front: in reach when at most 100 from the opposing front.
        {Stepper::Player, KIND_LONGO, 50, true, true},   // 100 from the opposing front
        {Stepper::Player, KIND_LONGO, 51, true, false},  // 101
        {Stepper::Player, KIND_LONGO, 40, false, true},  // 100, after the front cleared flags
        {Stepper::Computer, KIND_LONGO, 50, true, true}, // mirrored
        {Stepper::Computer, KIND_LONGO, 51, true, false},
        {Stepper::Computer, KIND_LONGO, 40, false, true},
        // suporte heals its front from at most 50 behind it.
        {Stepper::Player, KIND_SUPORTE, 50, true, true},
        {Stepper::Player, KIND_SUPORTE, 51, true, false},
        {Stepper::Player, KIND_SUPORTE, 50, false, true},
        {Stepper::Computer, KIND_SUPORTE, 50, true, true},
        {Stepper::Computer, KIND_SUPORTE, 51, true, false},
        {Stepper::Computer, KIND_SUPORTE, 50, false, true},
    };
    for (const auto& c : cases) {
        // Both starting flags are tried, because a second place that does not act must keep the
        // flag it had, and one that acts must end with it up.
        for (bool flagBefore : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << name(c.side) << " second kind " << c.secondKind << " "
                         << c.distanceBehindFront << " behind, front in reach " << c.frontInReach
                         << ", flag before " << flagBefore);
            Battle b;
            // 50 is the last gap at which a curto strikes and 60 is beyond it. For the longo the
            // gap adds to its own distance: 50 + 50 and 60 + 40 both make 100, in reach, while 50
            // + 51 makes 101, out of reach.
            const int gap = c.frontInReach ? 50 : 60;
            const int frontX = c.side == Stepper::Player ? 700 : 750;
            const int opposingX = c.side == Stepper::Player ? frontX + gap : frontX - gap;
            Troop front = troopAt(KIND_CURTO, frontX);
            Troop second = troopAt(c.secondKind, behind(c.side, frontX, c.distanceBehindFront));
            second.attacking = flagBefore;
            fill(b.own(c.side), {front, second});
            Troop opposing = troopAt(KIND_CURTO, opposingX);
            fill(b.opposing(c.side), {opposing});

            b.step(c.side);

            Troop& ownFront = b.own(c.side).head->troop;
            Troop& ownSecond = b.own(c.side).head->next->troop;
            Troop& opposingFront = b.opposing(c.side).head->troop;
            const int frontDamage = c.frontInReach ? front.attack : 0;
            const bool longoStrikes = c.secondActs && c.secondKind == KIND_LONGO;
            const bool heals = c.secondActs && c.secondKind == KIND_SUPORTE;
            // Both strikes land on the same opposing front and add up. With the front in reach and
            // the longo acting, 500 - 50 - 35 leaves 415; with the front out of reach, 500 - 35
            // leaves 465.
            EXPECT_EQ(opposingFront.hp,
                      opposing.hp - frontDamage - (longoStrikes ? second.attack : 0));
            EXPECT_EQ(ownFront.hp, front.hp + (heals ? 7 : 0));
            // Expecting exactly one call in every healing case also relies on the count starting
            // again with each new Battle.
            EXPECT_EQ(FixedHeal::calls(), heals ? 1 : 0);
            // The front rule runs before the second-place rule. Out of reach it lowers every flag
            // first, so an acting second place has to raise its own again afterwards.
            const bool flagLeftAsItWas = !c.frontInReach ? false : flagBefore;
            EXPECT_EQ(ownSecond.attacking, c.secondActs ? true : flagLeftAsItWas);
            if (heals) {
                // The fixed heal returns 7 whatever it is asked for, so the hit points cannot tell
                // the sides apart. The recorded mean and deviation show that each side drew with
                // its own constants.
                EXPECT_EQ(FixedHeal::lastMean(),
                          c.side == Stepper::Player ? PLAYER_HEAL_MEAN : ENEMY_HEAL_MEAN);
                EXPECT_EQ(FixedHeal::lastSd(),
                          c.side == Stepper::Player ? PLAYER_HEAL_SD : ENEMY_HEAL_SD);
            }
        }
    }
}

// Nothing in fight() removes a front with no hit points, so a heal can bring it back: -5 + 7 = 2.
// There is no upper limit either: a curto starting from its full 500 goes to 507.
TEST(Combat, AHealLiftsADeadFrontWithoutCap) {
    Battle b;
    Troop front = troopAt(KIND_CURTO, 700);
    front.hp = -5;
    fill(b.playerLine, {front, troopAt(KIND_SUPORTE, 650)});
    // The enemy stands 200 away, beyond the curto's reach, so no strike mixes into the numbers.
    // The line must not be empty, though, since second-place rules need an opposing troop.
    fill(b.enemyLine, {troopAt(KIND_CURTO, 900)});
    b.playerLine.fight(b.enemyLine, b.enemy);
    EXPECT_EQ(b.playerLine.head->troop.hp, 2);

    b.playerLine.head->troop.hp = 500;
    b.playerLine.fight(b.enemyLine, b.enemy);
    EXPECT_EQ(b.playerLine.head->troop.hp, 507);
}

// With no enemy troop left the front plays against the base, which a curto or longo strikes from x
// 750 on. The base stops at 0: a curto's 50 against a base of 9 leaves 0, not -41.
TEST(Combat, PlayerBaseRulesWithEmptyEnemyLine) {
    const struct {
        int kind;
        int x;
        int baseBefore;
        int baseAfter;
        bool frontFlag; // after the step; the front starts with the opposite flag
        bool followerFlag;
    } cases[] = {
        {KIND_CURTO, 750, 10000, 9950, true, true}, // strikes; no other flag touched
        {KIND_CURTO, 760, 10000, 9950, true, true},
        {KIND_LONGO, 750, 10000, 9965, true, true},
        {KIND_CURTO, 750, 9, 0, true, true}, // clamped at 0
        {KIND_LONGO, 750, 35, 0, true, true},
        {KIND_CURTO, 740, 10000, 10000, false, false}, // short of the base: all flags cleared
        {KIND_LONGO, 740, 10000, 10000, false, false},
        // A suporte front short of the base clears every flag so nothing is held back...
        {KIND_SUPORTE, 740, 10000, 10000, false, false},
        {KIND_SUPORTE, 80, 10000, 10000, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " at " << c.x << " base " << c.baseBefore);
        Battle b;
        Troop front = troopAt(c.kind, c.x);
        front.attacking = !c.frontFlag;
        // A suporte 50 behind would be close enough to heal, so the zero heal count below really
        // shows that the second-place rule was skipped.
        Troop follower = troopAt(KIND_SUPORTE, c.x - 50);
        follower.attacking = true;
        fill(b.playerLine, {front, follower});
        b.enemy.baseHp = c.baseBefore;

        b.playerLine.fight(b.enemyLine, b.enemy);

        EXPECT_EQ(b.enemy.baseHp, c.baseAfter);
        EXPECT_EQ(b.playerLine.head->troop.attacking, c.frontFlag);
        EXPECT_EQ(b.playerLine.head->next->troop.attacking, c.followerFlag);
        EXPECT_EQ(b.playerLine.head->troop.hp, front.hp);
        EXPECT_EQ(FixedHeal::calls(), 0); // no second-place rule without an opposing line
    }
}

// At the base a player suporte neither strikes, nor loses hit points, nor changes its flag, and
// advance() keeps it at 750 whether the flag is up or down. The computer's suporte differs: it
// drops to 0 hit points at the player's base.
TEST(Combat, PlayerSuporteFrontWaitsHarmlessAtTheEnemyBase) {
    for (bool flag : {false, true}) {
        Battle b;
        Troop front = troopAt(KIND_SUPORTE, 750);
        front.attacking = flag;
        fill(b.playerLine, {front});
        b.playerLine.fight(b.enemyLine, b.enemy);
        EXPECT_EQ(b.enemy.baseHp, BASE_START_HP);
        EXPECT_EQ(b.playerLine.head->troop.hp, 100);
        EXPECT_EQ(b.playerLine.head->troop.attacking, flag);
        b.playerLine.advance();
        EXPECT_EQ(b.playerLine.head->troop.x, 750);
    }
}

TEST(Combat, PlayerSuporteFrontWithStaleHealFlagWalksOnToTheBase) {
    // It healed from second place, then its front died: it carries the flag to the front.
    Battle b;
    Troop front = troopAt(KIND_SUPORTE, 700);
    front.attacking = true;
    Troop follower = troopAt(KIND_LONGO, 640);
    follower.attacking = true;
    fill(b.playerLine, {front, follower});
    // The fight comes before the advance, so the first round lowers both stale flags before anyone
    // moves. The front then has 50 to walk and the follower 60, ending 50 apart.
    for (int i = 0; i < 10; ++i) {
        b.playerLine.fight(b.enemyLine, b.enemy);
        b.playerLine.advance();
    }
    EXPECT_EQ(positions(b.playerLine), (std::vector<int>{750, 700}));
    EXPECT_FALSE(b.playerLine.head->troop.attacking);
    EXPECT_FALSE(b.playerLine.head->next->troop.attacking);
    EXPECT_EQ(b.enemy.baseHp, BASE_START_HP);
}

// The mirror of the player's base rules, with the base reached at x 100 or less. A suporte that
// arrives loses all its hit points without hurting the base, and its follower's flag stays up.
TEST(Combat, ComputerBaseRulesWithEmptyPlayerLine) {
    const struct {
        int kind;
        int x;
        int baseBefore;
        int baseAfter;
        // 0 is a real expectation here, for the suporte that gives itself up, so "unchanged" needs
        // a negative marker.
        int hpAfter; // -1: unchanged
        bool frontFlag;
        bool followerFlag;
    } cases[] = {
        {KIND_LONGO, 100, 10000, 9965, -1, true, true},
        {KIND_CURTO, 100, 10000, 9950, -1, true, true},
        {KIND_CURTO, 90, 10000, 9950, -1, true, true},
        {KIND_CURTO, 100, 30, 0, -1, true, true},          // clamped at 0
        {KIND_SUPORTE, 100, 10000, 10000, 0, false, true}, // gives itself up
        {KIND_CURTO, 110, 10000, 10000, -1, false, false}, // short: every flag cleared
        {KIND_LONGO, 110, 10000, 10000, -1, false, false},
        {KIND_SUPORTE, 110, 10000, 10000, -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " at " << c.x << " base " << c.baseBefore);
        Battle b;
        Troop front = troopAt(c.kind, c.x);
        front.attacking = !c.frontFlag;
        Troop follower = troopAt(KIND_SUPORTE, c.x + 50);
        follower.attacking = true;
        fill(b.enemyLine, {front, follower});
        b.player.baseHp = c.baseBefore;

        b.enemyLine.fight(b.playerLine, b.player);

        EXPECT_EQ(b.player.baseHp, c.baseAfter);
        EXPECT_EQ(b.enemyLine.head->troop.hp, c.hpAfter < 0 ? front.hp : c.hpAfter);
        EXPECT_EQ(b.enemyLine.head->troop.attacking, c.frontFlag);
        EXPECT_EQ(b.enemyLine.head->next->troop.attacking, c.followerFlag);
        EXPECT_EQ(FixedHeal::calls(), 0);
    }
}

// An empty line has no front to act, so the opposing troop and base stay as they were. With both
// lines empty the base rules must not fire either, although the opposing line is empty.
TEST(Combat, EmptyOwnLineChangesNothing) {
    Battle b;
    fill(b.enemyLine, {troopAt(KIND_CURTO, 100)});
    b.playerLine.fight(b.enemyLine, b.enemy);
    EXPECT_EQ(b.enemyLine.head->troop.hp, 500);
    EXPECT_EQ(b.enemy.baseHp, BASE_START_HP);

    Battle empty;
    empty.playerLine.fight(empty.enemyLine, empty.enemy);
    empty.enemyLine.fight(empty.playerLine, empty.player);
    EXPECT_EQ(empty.player.baseHp, BASE_START_HP);
    EXPECT_EQ(empty.enemy.baseHp, BASE_START_HP);
}

// Dead fronts leave the line through removeDeadFront(), not during a fight. The player's strike
// takes the enemy from 50 to 0, and the enemy's own step still takes the player from 500 to 450.
TEST(Combat, ADeadFrontStillStrikesBackInTheSameIteration) {
    Battle b;
    Troop player = troopAt(KIND_CURTO, 700);
    Troop enemy = troopAt(KIND_CURTO, 750);
    enemy.hp = 50;
    fill(b.playerLine, {player});
    fill(b.enemyLine, {enemy});
    b.playerLine.fight(b.enemyLine, b.enemy);
    b.enemyLine.fight(b.playerLine, b.player);
    EXPECT_EQ(b.enemyLine.head->troop.hp, 0);
    EXPECT_EQ(b.playerLine.head->troop.hp, 450);
}

TEST(Combat, FrontSuporteLosesHitPointsTwicePerIteration) {
    Battle b;
    fill(b.playerLine, {troopAt(KIND_SUPORTE, 700)});
    fill(b.enemyLine, {troopAt(KIND_CURTO, 750)});
    // The suporte's 100 go in two halves: 50 in its own step, where it takes the hit, and 50 in
    // the enemy curto's step, where it is struck.
    b.playerLine.fight(b.enemyLine, b.enemy);
    b.enemyLine.fight(b.playerLine, b.player);
    EXPECT_EQ(b.playerLine.head->troop.hp, 0);
    EXPECT_FALSE(b.playerLine.head->troop.attacking);
    EXPECT_TRUE(b.enemyLine.head->troop.attacking);
    b.playerLine.removeDeadFront();
    EXPECT_TRUE(b.playerLine.isEmpty());

    // Two front suporte troops each take the other's 100 in their own step.
    Battle s;
    fill(s.playerLine, {troopAt(KIND_SUPORTE, 700)});
    fill(s.enemyLine, {troopAt(KIND_SUPORTE, 720)});
    // The player's suporte is already at 0 after this step, yet it still costs the enemy's suporte
    // 100 in the next one.
    s.playerLine.fight(s.enemyLine, s.enemy);
    s.enemyLine.fight(s.playerLine, s.player);
    EXPECT_EQ(s.playerLine.head->troop.hp, 0);
    EXPECT_EQ(s.enemyLine.head->troop.hp, 0);
}

} // namespace
