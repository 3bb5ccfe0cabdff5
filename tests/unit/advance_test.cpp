// Advance and casualties: the march pass with its follower spacing, the fronts' stops, and the
// removal of a dead front with the bounty.
#include "battle/Side.h"
#include "battle/TroopQueue.h"
#include "troop_lines.h"

#include <gtest/gtest.h>

namespace {

using namespace testlines;

// Passes are cumulative: each entry of afterPasses is the whole line, front first, after one more
// pass over the same troops, so it needs as many positions as start.
struct MarchCase {
    const char* what;
    std::vector<int> start; // front first
    bool frontAttacking;
    std::vector<std::vector<int>> afterPasses; // positions after pass 1, 2, ...
};

// Runs one row on either line type. The troops are filled in one by one, so the first of start
// becomes the head. start must hold at least one position, because the head is dereferenced to set
// its attacking flag.
template <typename Line> void checkMarch(const MarchCase& c) {
    SCOPED_TRACE(c.what);
    Line line(5);
    for (int x : c.start)
        fill(line, {troopAt(KIND_CURTO, x)});
    line.head->troop.attacking = c.frontAttacking;
    for (size_t pass = 0; pass < c.afterPasses.size(); ++pass) {
        line.advance();
        EXPECT_EQ(positions(line), c.afterPasses[pass]) << "after pass " << pass + 1;
    }
}

// A follower steps 10 when the troop ahead is 60 or more away and waits at 50. The second is
// measured from the front's place before this pass's step: from {500, 450} it waits at 450 while
// the front goes to 510, then sees 60 and walks to 460. The third is measured from the second's
// new place: in the second pass of {500, 450, 400} it walks to 410 because the second has just
// reached 460, though the gap was 50 when the pass began.
TEST(Advance, PlayerLineMarchesRightKeepingItsSpacing) {
    const MarchCase cases[] = {
        {"free front walks up to the base line", {740}, false, {{750}, {750}}},
        {"attacking front holds, follower closes up",
         {500, 400},
         true,
         {{500, 410}, {500, 420}, {500, 430}, {500, 440}, {500, 450}, {500, 450}}},
        {"follower 60 behind walks with the front", {500, 440}, false, {{510, 450}, {520, 460}}},
        {"follower 50 behind waits one pass", {500, 450}, false, {{510, 450}, {520, 460}}},
        {"third compared with the second's new place", {500, 440, 380}, false, {{510, 450, 390}}},
        {"held line starting again",
         {500, 450, 400},
         false,
         {{510, 450, 400}, {520, 460, 410}, {530, 470, 420}}},
        {"a wider distance does not shrink", {500, 300}, false, {{510, 310}, {520, 320}}},
    };
    for (const auto& c : cases)
        checkMarch<PlayerLine>(c);
}

// The mirror image: the front has the smallest x and followers stand to its right. With the front
// held at 300, the follower goes from 370 to 360 to 350 and stops there, 50 away.
TEST(Advance, EnemyLineMarchesLeftKeepingItsSpacing) {
    const MarchCase cases[] = {
        {"free front walks down to the base line", {110}, false, {{100}, {100}}},
        {"attacking front holds, follower closes up",
         {300, 370},
         true,
         {{300, 360}, {300, 350}, {300, 350}}},
        {"follower 60 behind walks with the front", {300, 360}, false, {{290, 350}, {280, 340}}},
        {"follower 50 behind waits one pass", {300, 350}, false, {{290, 350}, {280, 340}}},
        {"third compared with the second's new place", {300, 360, 420}, false, {{290, 350, 410}}},
    };
    for (const auto& c : cases)
        checkMarch<EnemyLine>(c);
}

// These fronts are stopped by the base line, not by an attack.
TEST(Advance, HeldFrontsGatherTheirFollowers) {
    PlayerLine player(5);
    fill(player, {troopAt(KIND_CURTO, 750), troopAt(KIND_CURTO, 630), troopAt(KIND_CURTO, 560)});
    EnemyLine enemy(5);
    fill(enemy, {troopAt(KIND_CURTO, 100), troopAt(KIND_CURTO, 220), troopAt(KIND_CURTO, 290)});
    // The last followers need nine passes (560 to 650, 290 to 200); the remaining ones show that
    // the gathered lines stay put.
    for (int i = 0; i < 30; ++i) {
        player.advance();
        enemy.advance();
    }
    EXPECT_EQ(positions(player), (std::vector<int>{750, 700, 650}));
    EXPECT_EQ(positions(enemy), (std::vector<int>{100, 150, 200}));
}

TEST(Advance, OnlyTheFrontIsHeldAndHitPointsDoNotMatter) {
    PlayerLine line(5);
    Troop front = troopAt(KIND_CURTO, 500);
    front.hp = 0; // dead but not yet removed
    Troop follower = troopAt(KIND_LONGO, 400);
    follower.attacking = true; // a follower walks whatever its own flag says
    fill(line, {front, follower});
    line.advance();
    EXPECT_EQ(positions(line), (std::vector<int>{510, 410}));
}

TEST(Advance, EmptyLinesStayEmpty) {
    PlayerLine player(5);
    EnemyLine enemy(5);
    Side side;
    player.advance();
    enemy.advance();
    player.removeDeadFront();
    enemy.removeDeadFront(side);
    EXPECT_TRUE(player.isEmpty());
    EXPECT_TRUE(enemy.isEmpty());
    EXPECT_EQ(side.money, 0);
}

// The purse starts at 7, so a bounty must be added to the money rather than replace it. Hit points
// of 0 or below remove the front; 1 keeps it.
TEST(Casualties, DeadFrontsLeaveAndComputerOnesPayTheirBounty) {
    const struct {
        int kind;
        int hp;
        bool removed;
        int bounty;
    } cases[] = {
        {KIND_CURTO, 0, true, 10},   {KIND_LONGO, 0, true, 15}, {KIND_SUPORTE, 0, true, 5},
        {KIND_LONGO, -40, true, 15}, {KIND_CURTO, 1, false, 0}, {KIND_SUPORTE, 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " hp " << c.hp);
        Troop dead = troopAt(c.kind, 300);
        dead.hp = c.hp;
        // A living second troop shows by its place which one was removed, and its own bounty of 5
        // must not be paid.
        Troop next = troopAt(KIND_SUPORTE, 360);

        EnemyLine enemy(5);
        fill(enemy, {dead, next});
        Side player;
        player.money = 7;
        enemy.removeDeadFront(player);
        EXPECT_EQ(player.money, 7 + c.bounty);
        EXPECT_EQ(enemy.count, c.removed ? 1 : 2);
        EXPECT_EQ(enemy.head->troop.x, c.removed ? 360 : 300);

        PlayerLine own(5);
        // The places are swapped because the player's front is the troop furthest right.
        dead.x = 360, next.x = 300;
        fill(own, {dead, next});
        own.removeDeadFront();
        EXPECT_EQ(own.count, c.removed ? 1 : 2);
        EXPECT_EQ(own.head->troop.x, c.removed ? 300 : 360);
    }
}

// Both troops are dead from the start, yet the second stays until the next call: the money goes to
// 10, then to 10 + 15 = 25.
TEST(Casualties, OneRemovalPerCall) {
    EnemyLine enemy(5);
    Troop a = troopAt(KIND_CURTO, 300), b = troopAt(KIND_LONGO, 350);
    a.hp = 0, b.hp = 0;
    fill(enemy, {a, b});
    Side player;
    enemy.removeDeadFront(player);
    EXPECT_EQ(enemy.count, 1);
    EXPECT_EQ(player.money, 10);
    enemy.removeDeadFront(player);
    EXPECT_TRUE(enemy.isEmpty());
    EXPECT_EQ(player.money, 25);
}

} // namespace
