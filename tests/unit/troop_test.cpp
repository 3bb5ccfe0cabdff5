// The troop record and its six presets, without Allegro: sprites and the label font are null.
#include "battle/Troop.h"

#include <gtest/gtest.h>

namespace {

// One row of the preset table: the preset held as a plain Troop, and the numbers it must start
// with.
struct PresetCase {
    const char* name;
    Troop troop;
    int kind, hp, attack, countdown;
};

TEST(TroopPresets, EachKindStartsWithItsNumbers) {
    const PresetCase cases[] = {
        {"curto", curto(), 1, 500, 50, 10},      {"longo", longo(), 2, 400, 35, 50},
        {"suporte", suporte(), 3, 100, 100, 50}, {"Icurto", Icurto(), 1, 500, 50, 50},
        {"Ilongo", Ilongo(), 2, 400, 35, 50},    {"Isuporte", Isuporte(), 3, 100, 100, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.troop.kind, c.kind);
        EXPECT_EQ(c.troop.hp, c.hp);
        EXPECT_EQ(c.troop.attack, c.attack);
        EXPECT_EQ(c.troop.countdown, c.countdown);
        EXPECT_FALSE(c.troop.attacking);
    }
}

TEST(TroopCopies, ShareHandlesButNotNumbers) {
    curto tmpl;
    // Stand-in handles: a troop never dereferences them, it only carries them.
    auto* fakeSprite = reinterpret_cast<ALLEGRO_BITMAP*>(0x1000);
    tmpl.sprite1 = fakeSprite;
    Troop a = tmpl;
    Troop b = tmpl;
    // Only one copy is changed. The other copy and the template must keep 500 hit points, which
    // shows that no number is shared between them.
    a.hp = -20;
    a.x = 70;
    a.countdown = 3;
    a.attacking = true;
    EXPECT_EQ(b.hp, 500);
    EXPECT_EQ(tmpl.hp, 500);
    EXPECT_EQ(b.countdown, 10);
    EXPECT_FALSE(b.attacking);
    EXPECT_FALSE(tmpl.attacking);
    EXPECT_EQ(a.sprite1, fakeSprite);
    EXPECT_EQ(b.sprite1, fakeSprite);
    EXPECT_EQ(a.labelFont, b.labelFont);
}

TEST(TroopLabelFont, IsAskedForOnceHoweverManyTroopsAreBuilt) {
    Troop first;
    // Read after a first troop exists, so the count is already 1 whether this test runs alone or
    // after others.
    const int loads = labelFontLoadCount();
    EXPECT_EQ(loads, 1);
    for (int i = 0; i < 100; ++i) {
        Troop scratch;
        Ilongo preset;
        // With a null font these comparisons hold by themselves. The load count after the loop is
        // what shows that 200 more troops, and a null result, led to no second request.
        EXPECT_EQ(scratch.labelFont, first.labelFont);
        EXPECT_EQ(preset.labelFont, first.labelFont);
    }
    EXPECT_EQ(labelFontLoadCount(), loads);
}

} // namespace
