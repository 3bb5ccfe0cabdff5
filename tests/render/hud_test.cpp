// The head-up display: money, both bases' hit points and the match time, checked by where their
// pixels land, and the match clock's refresh that only the time draw performs.
#include "RenderTestSupport.h"

#include "app/MatchClock.h"
#include "render/SafeDraw.h"

#include <string>

namespace rendertest {
namespace {

// The drawing tests put plain values in the two sides or the clock, draw over a fresh background
// and measure the text in the captured frame. Its box is compared with the same string written at
// the expected place, and its centring is checked separately. `MatchClock` holds static state that
// outlives a test, so both its fields are saved before each test and restored after it.
class HudTest : public StageTest {
  protected:
    static inline ALLEGRO_FONT* font13 = nullptr;
    static inline ALLEGRO_FONT* font20 = nullptr;
    static inline ALLEGRO_FONT* font30 = nullptr;

    static void SetUpTestSuite() {
        // This static function hides the base class's, which therefore has to be called by name.
        StageTest::SetUpTestSuite();
        // The fonts live in statics, so if the suite is set up again in the same process they are
        // reused.
        if (!font13) {
            font13 = testFont(13);
            font20 = testFont(20);
            font30 = testFont(30);
        }
    }

    Side player, enemy;
    int32_t savedStart = 0, savedNow = 0;

    void SetUp() override {
        StageTest::SetUp();
        player.smallFont = font13;
        player.largeFont = font30;
        // The enemy's fonts differ from the player's, so text in the wrong side's font shows.
        enemy.smallFont = font20;
        enemy.largeFont = font13;
        savedStart = MatchClock::start;
        savedNow = MatchClock::now;
    }
    void TearDown() override {
        MatchClock::start = savedStart;
        MatchClock::now = savedNow;
        StageTest::TearDown();
    }
};

// Money is found by this exact colour, which keeps it apart from the dark pixels that the other
// texts are measured by.
constexpr Rgb YELLOW{255, 255, 0};

TEST_F(HudTest, MoneyIsYellowCentredOnItsPlace) {
    // The text's width and sign change from case to case, but its centre must stay at x 83.
    for (int money : {0, 7, 1234, -15}) {
        SCOPED_TRACE(money);
        player.money = money;
        stage->drawBackground();
        stage->drawMoney(player);
        Frame f = frame();
        std::string text = std::to_string(money);
        Box expected = referenceTextBox(font30, YELLOW, 83, 205, text.c_str(),
                                        [](const Frame& r) { return r.boxOf(YELLOW); });
        EXPECT_EQ(f.boxOf(YELLOW), expected);
        expectCentredBelow(f.boxOf(YELLOW), 83, 205, font30);
        EXPECT_EQ(f.darkBox(), Box{}) << "nothing else is written";
    }
}

TEST_F(HudTest, EachBaseInItsOwnSidesSmallFont) {
    // In the last two cases the sides differ, so swapped values would show: with 537 and 0, the
    // left half must read 537.
    const struct { int playerHp, enemyHp; } cases[] = {{10000, 10000}, {0, 9950}, {537, 0}};
    // Both texts are dark, so one box over the whole frame would span the two; each half is
    // measured alone.
    const Box leftHalf = boxAt(0, 0, FRAME_W / 2, FRAME_H);
    const Box rightHalf = boxAt(FRAME_W / 2, 0, FRAME_W / 2, FRAME_H);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.playerHp) + " / " + std::to_string(c.enemyHp));
        player.baseHp = c.playerHp;
        enemy.baseHp = c.enemyHp;
        stage->drawBackground();
        stage->drawBaseHp(player, enemy);
        Frame f = frame();
        std::string left = std::to_string(c.playerHp), right = std::to_string(c.enemyHp);
        expectSameText(f, leftHalf, font13, 77, 97, left.c_str());
        expectSameText(f, rightHalf, font20, 830, 97, right.c_str());
        expectCentredBelow(f.darkBox(leftHalf), 77, 97, font13);
        expectCentredBelow(f.darkBox(rightHalf), 830, 97, font20);
    }
}

TEST_F(HudTest, ClockTextTruncatesTowardZero) {
    // Minutes and seconds are quotient and remainder by 60, both cut toward zero: -65 gives -1 and
    // -5. Seconds are not padded, so 9 shows as 0:9, and -5 carries its sign on the seconds alone.
    const struct {
        int elapsed;
        const char* shown;
    } cases[] = {{0, "0:0"},     {9, "0:9"},   {59, "0:59"},   {60, "1:0"},   {65, "1:5"},
                 {3600, "60:0"}, {-5, "0:-5"}, {-65, "-1:-5"}, {-60, "-1:0"}, {3599, "59:59"}};
    for (const auto& c : cases)
        EXPECT_STREQ(clockText(clockFace(c.elapsed)).text, c.shown) << c.elapsed << " s";
}

TEST_F(HudTest, TimeIsDrawnAtTheTopCentreBeforeTheClockIsRefreshed) {
    const struct {
        int elapsed;
        const char* shown;
    } cases[] = {{65, "1:5"}, {-65, "-1:-5"}, {0, "0:0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        MatchClock::start = 1000;
        MatchClock::now = 1000 + c.elapsed; // far in the past: the text must come from these
        stage->font = font30;
        stage->drawBackground();
        // The draw must show the old `now` and refresh it afterwards. For 65 the text comes from
        // 1065 - 1000 and reads 1:5, while `now` ends up between the two calendar readings.
        int32_t before = calendarSeconds();
        stage->drawTimer();
        int32_t after = calendarSeconds();
        Frame f = frame();
        expectSameText(f, boxAt(0, 0, FRAME_W, FRAME_H), font30, 450, 5, c.shown);
        expectCentredBelow(f.darkBox(), 450, 5, font30);
        EXPECT_GE(MatchClock::now, before);
        EXPECT_LE(MatchClock::now, after);
        EXPECT_EQ(MatchClock::start, 1000);
    }
}

TEST_F(HudTest, OnlyTheTimeDrawRefreshesTheClock) {
    // Both values lie far in the past, so a refresh by any of the other draws would move `now` off
    // 560.
    MatchClock::start = 500;
    MatchClock::now = 560;
    PlayerLine playerLine;
    EnemyLine enemyLine;
    ReserveLine reserveLine;
    stage->drawBackground();
    stage->drawMoney(player);
    stage->drawBaseHp(player, enemy);
    stage->drawTroopsPoseA(playerLine, enemyLine, reserveLine);
    stage->drawTroopsPoseB(playerLine, enemyLine, reserveLine);
    EXPECT_EQ(MatchClock::now, 560);
    EXPECT_EQ(MatchClock::start, 500);

    int32_t before = calendarSeconds();
    // Called without the stage, the clock's own draw still moves `now` to the present and leaves
    // `start` alone.
    MatchClock::drawMatchTime(font30);
    EXPECT_GE(MatchClock::now, before);
    EXPECT_LE(MatchClock::now, calendarSeconds());
    EXPECT_EQ(MatchClock::start, 500);
}

} // namespace
} // namespace rendertest
