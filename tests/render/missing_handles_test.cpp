// Missing pictures and fonts: nothing null ever reaches Allegro (which aborts on it). A missing
// sprite is a plain rectangle where the sprite would stand, a missing font is replaced by the
// built-in one (or no text when that is missing too), a missing background is a black frame.
#include "RenderTestSupport.h"

#include "app/MatchClock.h"
#include "render/SafeDraw.h"

#include <string>

namespace rendertest {
namespace {

// googletest builds a new fixture object for each test, so the three lines start without troops
// every time; only a test that runs several cases in one body has to clear them itself.
class MissingHandlesTest : public StageTest {
  protected:
    PlayerLine playerLine;
    EnemyLine enemyLine;
    ReserveLine reserveLine;

    // No sprites and no label font.
    static Troop bare(int x, int kind, bool attacking) {
        // No look is set, so the troop has no sprites. The hit points and countdown are the texts
        // later tests look for: "250" above a lane troop and "4" above a reserve troop.
        return troopAt(kind, x).attacking(attacking).hp(250).countdown(4);
    }
};

// A stand-in is coloured; the backdrop and black text are grey.
bool colourful(Rgb p) {
    return p.r != p.g || p.g != p.b;
}

// Each case draws one troop and expects one solid rectangle. left and top are where its visible
// part begins: a walking curto in pose B is drawn at y 98 and one pixel back, 299 for a player at
// 300 and 501 for an enemy at 500.
TEST_F(MissingHandlesTest, StandInsTakeTheSpritesPlaces) {
    const struct {
        const char* name;
        bool enemySide;
        int x, kind;
        bool attacking;
        bool poseB;
        int left, top;
    } cases[] = {
        {"player pose A", false, 300, KIND_CURTO, false, false, 300, 100},
        {"player walking", false, 300, KIND_CURTO, false, true, 299, 98},
        {"player at the enemy base", false, 750, KIND_LONGO, false, true, 755, 100},
        {"enemy walking", true, 500, KIND_CURTO, false, true, 501, 98},
        {"enemy suporte at the player's base", true, 100, KIND_SUPORTE, false, true, 40, 100},
        {"enemy partly off the left edge", true, 30, KIND_SUPORTE, true, true, 0, 100},
    };
    // Each case overwrites its side's tint, so the comparison after the loop sees the last player
    // case and the last enemy case.
    Rgb playerTint{}, enemyTint{};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The lines outlive a case, and a troop left over from the one before would widen the box
        // measured below.
        playerLine.clear();
        enemyLine.clear();
        if (c.enemySide)
            addTroop(enemyLine, bare(c.x, c.kind, c.attacking));
        else
            addTroop(playerLine, bare(c.x, c.kind, c.attacking));
        stage->drawBackground();
        if (c.poseB)
            stage->drawTroopsPoseB(playerLine, enemyLine, reserveLine);
        else
            stage->drawTroopsPoseA(playerLine, enemyLine, reserveLine);
        Frame f = frame();
        int right = c.left == 0 ? (c.x - 60 + STAND_IN_WIDTH) : c.left + STAND_IN_WIDTH;
        // A Box includes its right and bottom pixels, hence the - 1.
        Box expected{c.left, c.top, right - 1, c.top + STAND_IN_HEIGHT - 1};
        EXPECT_EQ(f.boxWhere(colourful), expected);
        Rgb tint = f.at(expected.left, expected.top);
        // The box alone would also fit a hollow or patchy shape; as many pixels of the corner's
        // colour as the box has area rules that out.
        EXPECT_EQ(f.count(tint), expected.width() * expected.height()) << "one solid rectangle";
        (c.enemySide ? enemyTint : playerTint) = tint;
    }
    EXPECT_NE(playerTint, enemyTint) << "the sides' stand-ins look alike";
}

TEST_F(MissingHandlesTest, ReserveStandInsAndBuiltinLabels) {
    for (int n = 0; n < 4; ++n)
        addTroop(reserveLine, bare(70, KIND_CURTO, false));
    stage->drawBackground();
    stage->drawTroopsPoseB(playerLine, enemyLine, reserveLine);
    Frame f = frame();
    // All four troops have x 70, yet they stand 95 apart by their place in the reserve, with left
    // edges at 723, 628, 533 and 438.
    EXPECT_EQ(f.boxWhere(colourful), Box(438, 427, 723 + STAND_IN_WIDTH - 1, 427 + 59));
    for (int centre : {750, 655, 560, 465}) {
        SCOPED_TRACE(centre);
        expectSameText(f, boxAt(centre - 45, 380, 90, 46), builtinFont, centre, 400, "4");
    }
}

TEST_F(MissingHandlesTest, MissingLabelFontFallsBackToTheBuiltinFont) {
    addTroop(playerLine, bare(200, KIND_CURTO, false));
    stage->drawBackground();
    stage->drawTroopsPoseA(playerLine, enemyLine, reserveLine);
    expectSameText(frame(), boxAt(0, 0, FRAME_W, FRAME_H), builtinFont, 230, 85, "250");
}

TEST_F(MissingHandlesTest, HudFallsBackToTheBuiltinFont) {
    Side player, enemy;
    player.smallFont = player.largeFont = enemy.smallFont = enemy.largeFont = nullptr;
    player.money = 42;
    enemy.baseHp = 9000;
    // The match clock is static and shared with other tests, so its values are put back at the
    // end.
    int32_t savedStart = MatchClock::start, savedNow = MatchClock::now;
    MatchClock::start = 0;
    // 125 seconds after a start of 0 reads "2:5", as seconds are not padded. The timer must draw
    // this value before it refreshes the clock.
    MatchClock::now = 125;
    stage->font = nullptr;

    stage->drawBackground();
    stage->drawMoney(player);
    Frame money = frame();
    const Rgb yellow{255, 255, 0};
    Box expectedMoney = referenceTextBox(builtinFont, yellow, 83, 205, "42",
                                         [&](const Frame& r) { return r.boxOf(yellow); });
    EXPECT_EQ(money.boxOf(yellow), expectedMoney);

    // Painting the background again wipes the yellow money text before the next layers are
    // measured.
    stage->drawBackground();
    stage->drawBaseHp(player, enemy);
    stage->drawTimer();
    Frame f = frame();
    // The player's hit points were not set here, so 10000 is the value a new Side starts with.
    expectSameText(f, boxAt(0, 50, 300, 100), builtinFont, 77, 97, "10000");
    expectSameText(f, boxAt(600, 50, 300, 100), builtinFont, 830, 97, "9000");
    expectSameText(f, boxAt(300, 0, 300, 50), builtinFont, 450, 5, "2:5");
    EXPECT_NE(MatchClock::now, 125) << "the clock is refreshed even with no font";
    MatchClock::start = savedStart;
    MatchClock::now = savedNow;
}

TEST_F(MissingHandlesTest, NothingAtAllStillDrawsAFrame) {
    stage->background = nullptr;
    stage->fallbackFont = nullptr;
    stage->font = nullptr;
    Side player, enemy;
    player.smallFont = player.largeFont = enemy.smallFont = enemy.largeFont = nullptr;
    for (int n = 0; n < 5; ++n)
        addTroop(playerLine, bare(70 + 60 * n, KIND_CURTO, n == 4));
    for (int n = 0; n < 5; ++n)
        addTroop(enemyLine, bare(100 + 60 * n, KIND_SUPORTE, false));
    for (int n = 0; n < 4; ++n)
        addTroop(reserveLine, bare(70, KIND_LONGO, false));
    // 1 is a value the timer's refresh will not leave behind, so a change shows that the refresh
    // ran.
    int32_t savedNow = MatchClock::now;
    MatchClock::now = 1;

    stage->drawBackground();
    EXPECT_EQ(frame().count({0, 0, 0}), FRAME_W * FRAME_H) << "a cleared frame, nothing older";
    stage->drawMoney(player);
    stage->drawBaseHp(player, enemy);
    stage->drawTroopsPoseA(playerLine, enemyLine, reserveLine);
    stage->drawTroopsPoseB(playerLine, enemyLine, reserveLine);
    stage->drawTimer();
    Frame f = frame();
    // Stand-ins only, from the enemy suporte at the base (x - 60 = 40) to the reserve's head;
    // no text anywhere, the rest stays black.
    EXPECT_EQ(f.boxWhere(colourful), Box(40, 98, 723 + STAND_IN_WIDTH - 1, 427 + 59));
    // An empty Box means that no pixel matched.
    EXPECT_EQ(f.boxWhere([](Rgb p) { return p.r == p.g && p.g == p.b && p.r != 0; }), Box{});
    EXPECT_NE(MatchClock::now, 1);
    MatchClock::now = savedNow;
}

} // namespace
} // namespace rendertest
