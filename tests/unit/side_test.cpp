// The per-side record: base hit points, money, and defeat.
#include "battle/Side.h"

#include <gtest/gtest.h>

namespace {

TEST(Side, StartsAndResetsAtFullBaseWithNoMoney) {
    Side side;
    EXPECT_EQ(side.baseHp, 10000);
    EXPECT_EQ(side.money, 0);
    EXPECT_FALSE(side.isDefeated());

    // The two handles are made-up addresses that differ, so fonts swapped or nulled by the reset
    // would show. They are only compared here.
    auto* small = reinterpret_cast<ALLEGRO_FONT*>(0x10);
    auto* large = reinterpret_cast<ALLEGRO_FONT*>(0x20);
    side.smallFont = small;
    side.largeFont = large;
    // Both fields leave their starting values first, otherwise a reset that did nothing would
    // pass.
    side.baseHp = 0;
    side.money = 345;
    side.reset();
    EXPECT_EQ(side.baseHp, 10000);
    EXPECT_EQ(side.money, 0);
    EXPECT_EQ(side.smallFont, small); // fonts are kept
    EXPECT_EQ(side.largeFont, large);
}

TEST(Side, DefeatedAtZeroOrBelow) {
    // The rows straddle the limit: 1 still stands, 0 is defeated, and an overshoot to -1 counts as
    // 0 does.
    const struct {
        int baseHp;
        bool defeated;
    } cases[] = {{10000, false}, {1, false}, {0, true}, {-1, true}, {-10000, true}};
    for (auto c : cases) {
        Side side;
        side.baseHp = c.baseHp;
        EXPECT_EQ(side.isDefeated(), c.defeated) << "baseHp " << c.baseHp;
    }
}

} // namespace
