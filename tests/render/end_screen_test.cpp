// The end-of-match screen: replay and quit buttons (bounds and the gap between them), which
// picture a fallen base brings up, the match-start reset on replay, and the real
// `Stage::runEndScreen` loop driven by queued events with a memory bitmap as the target.
#include "app/Stage.h"
#include "screen_test_support.h"
#include "screens/EndScreen.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

namespace {

// These tests hand single events straight to `handleEndScreenEvent`, without queueing them. Two
// results are read from each call: the return value, true only for replay, and the caller's
// `quitRequested` flag.
class EndEventTest : public ScreenFixture {};

TEST_F(EndEventTest, ReplayAndQuitButtons) {
    enum Effect { Nothing, Replay, Quit };
    struct Case {
        int x, y;
        Effect effect;
    };
    // Corners and points one pixel outside pin inclusive bounds: replay takes x 553 to 656 and y
    // 287 to 338, quit takes x 694 to 763 with the same y. So (656, 338) replays, while (657, 300)
    // and (600, 339) do nothing.
    const Case cases[] = {
        {553, 287, Replay},  {656, 338, Replay},  {600, 300, Replay},  {553, 338, Replay},
        {552, 300, Nothing}, {657, 300, Nothing}, {600, 286, Nothing}, {600, 339, Nothing},
        {694, 287, Quit},    {763, 338, Quit},    {730, 310, Quit},    {693, 300, Nothing},
        {764, 300, Nothing}, {700, 339, Nothing}, {700, 286, Nothing}, {0, 0, Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "release at (" << c.x << ", " << c.y << ")");
        // Repeated for each case because the cases share the match-start state, which an earlier
        // replay in the table has already reset.
        scrambleMatchStart();
        bool quitRequested = false;
        // Clock readings on both sides of the call give the check a range, as the second may turn
        // over in between.
        const int32_t before = calendarSeconds();
        EXPECT_EQ(handleEndScreenEvent(releaseAt(c.x, c.y), quitRequested), c.effect == Replay);
        const int32_t after = calendarSeconds();
        EXPECT_EQ(quitRequested, c.effect == Quit);
        if (c.effect == Replay)
            expectMatchStartReset(before, after);
        else
            expectNoMatchStartReset();
    }
}

TEST_F(EndEventTest, TheGapBetweenTheButtonsDoesNothing) {
    // Replay ends at 656 and quit begins at 694, so these are the 37 columns between them, each
    // tried at the buttons' top row, a middle row and their bottom row.
    for (int x = 657; x <= 693; ++x) {
        for (int y : {287, 310, 338}) {
            bool quitRequested = false;
            EXPECT_FALSE(handleEndScreenEvent(releaseAt(x, y), quitRequested)) << x << "," << y;
            EXPECT_FALSE(quitRequested) << x << "," << y;
        }
    }
}

TEST_F(EndEventTest, AnyButtonCountsOtherEventsAreIgnoredCloseAsksToQuit) {
    // The flag is not cleared again in this test, so the check for false further down covers the
    // replay releases and the ignored events together.
    bool quitRequested = false;
    for (unsigned button : {1u, 2u, 3u})
        EXPECT_TRUE(handleEndScreenEvent(eventOf(ALLEGRO_EVENT_MOUSE_BUTTON_UP, 600, 300, button),
                                         quitRequested));
    for (ALLEGRO_EVENT_TYPE type : {ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, ALLEGRO_EVENT_MOUSE_AXES}) {
        EXPECT_FALSE(handleEndScreenEvent(eventOf(type, 600, 300), quitRequested));
        EXPECT_FALSE(handleEndScreenEvent(eventOf(type, 730, 310), quitRequested));
    }
    EXPECT_FALSE(quitRequested);
    // A close request returns false just as an ignored event does; only the flag tells them apart.
    EXPECT_FALSE(handleEndScreenEvent(eventOf(ALLEGRO_EVENT_DISPLAY_CLOSE), quitRequested));
    EXPECT_TRUE(quitRequested);
}

TEST(EndPictureTest, FallenBaseChoosesThePicture) {
    struct Case {
        int playerHp, enemyHp;
        EndPicture picture;
    };
    // Zero and below both count as fallen, 1 does not. The player's base decides first: 0 against
    // 0 is Lose, although the enemy has fallen too.
    const Case cases[] = {
        {10000, 10000, EndPicture::None}, {1, 1, EndPicture::None},
        {0, 1, EndPicture::Lose},         {-50, 10000, EndPicture::Lose},
        {1, 0, EndPicture::Win},          {10000, -50, EndPicture::Win},
        {0, 0, EndPicture::Lose},         {-50, -50, EndPicture::Lose},
    };
    for (const Case& c : cases) {
        Side player, enemy;
        player.baseHp = c.playerHp;
        enemy.baseHp = c.enemyHp;
        EXPECT_EQ(endPictureFor(player, enemy), c.picture) << c.playerHp << " vs " << c.enemyHp;
    }
}

// The real screen loop of a Stage, without a display: it draws into the memory target.
class EndRunTest : public ScreenFixture {
  protected:
    // Each picture is one solid colour, so a single pixel read from the target tells which was
    // drawn.
    static constexpr Rgb LOSE_COLOUR{180, 30, 30};
    static constexpr Rgb WIN_COLOUR{30, 180, 30};

    // One Stage serves the whole suite, so a test's changes to it would reach the next one unless
    // `TearDown` puts them back.
    static void SetUpTestSuite() { stage = new Stage; }
    static void TearDownTestSuite() {
        delete stage;
        stage = nullptr;
    }
    void SetUp() override {
        ScreenFixture::SetUp();
        savedLose = stage->loseImage;
        savedWin = stage->winImage;
        stage->loseImage = solidBitmap(900, 500, LOSE_COLOUR);
        stage->winImage = solidBitmap(900, 500, WIN_COLOUR);
        al_set_target_bitmap(target);
        scrambleMatchStart();
    }
    void TearDown() override {
        // This destroys whatever the stage holds now, so a test that removes a picture must leave
        // another of its own in its place. The saved pointers go back only afterwards, or the
        // stage's own pictures would be destroyed.
        al_destroy_bitmap(stage->loseImage);
        al_destroy_bitmap(stage->winImage);
        stage->loseImage = savedLose;
        stage->winImage = savedWin;
        ScreenFixture::TearDown();
    }
    // Nothing is fed in while the loop runs, so a test that expects the screen to come up must
    // first queue the replay, quit or close that ends it.
    bool run() {
        ALLEGRO_EVENT_QUEUE* q = queue;
        return stage->runEndScreen(player, enemy, quitRequested, nullptr, q);
    }

    static Stage* stage;
    ALLEGRO_BITMAP* savedLose = nullptr;
    ALLEGRO_BITMAP* savedWin = nullptr;
    Side player, enemy;
    bool quitRequested = false;
};
Stage* EndRunTest::stage = nullptr;

TEST_F(EndRunTest, NoFallenBaseReturnsFalseWithoutDrawingOrTakingEvents) {
    player.baseHp = 1;
    enemy.baseHp = 1;
    // This release would mean replay if the screen took events; finding it still queued shows that
    // it was never read.
    release(600, 300);
    EXPECT_FALSE(run());
    EXPECT_EQ(targetAt(450, 250), TARGET_FILL);
    expectNoMatchStartReset();
    EXPECT_EQ(takeRemaining().size(), 1u);
}

TEST_F(EndRunTest, ReplayReturnsAtOnceAndLeavesLaterEventsForTheFrameLoop) {
    player.baseHp = 0;
    // Neither of these ends the loop, though both lie on the replay button. They are taken and
    // dropped, so of four queued events only the last release remains.
    emit(ALLEGRO_EVENT_MOUSE_AXES, 600, 300);
    emit(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, 600, 300);
    const int32_t before = calendarSeconds();
    release(600, 300); // replay
    release(150, 450); // meant for a buy button: the frame loop's next drain sees it
    EXPECT_TRUE(run());
    const int32_t after = calendarSeconds();

    EXPECT_FALSE(quitRequested);
    expectMatchStartReset(before, after);
    EXPECT_EQ(targetAt(450, 250), LOSE_COLOUR);
    auto left = takeRemaining();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].type, ALLEGRO_EVENT_MOUSE_BUTTON_UP);
    EXPECT_EQ(left[0].mouse.x, 150);
    EXPECT_EQ(left[0].mouse.y, 450);
}

TEST_F(EndRunTest, WonMatchShowsTheWinPictureAndQuitEndsAfterTheDrain) {
    enemy.baseHp = -10;
    release(730, 310); // quit
    release(10, 10);   // still taken
    // Quit, unlike replay, lets the drain go on, so the second release is taken as well. The
    // result is true in both cases, and the caller has to read `quitRequested` to know which it
    // was.
    EXPECT_TRUE(run());
    EXPECT_TRUE(quitRequested);
    expectNoMatchStartReset();
    EXPECT_EQ(targetAt(450, 250), WIN_COLOUR);
    EXPECT_TRUE(takeRemaining().empty());
}

TEST_F(EndRunTest, BothFallenShowsTheLosePicture) {
    player.baseHp = 0;
    enemy.baseHp = 0;
    close();
    EXPECT_TRUE(run());
    EXPECT_TRUE(quitRequested);
    EXPECT_EQ(targetAt(450, 250), LOSE_COLOUR);
}

TEST_F(EndRunTest, ReplayAfterAQuitInTheSameDrainStillResetsAndReturns) {
    player.baseHp = 0;
    // Close sets the flag but does not stop the drain, so the replay behind it is still reached.
    // That one resets the match and returns at once, with the flag left set and the last release
    // unread.
    close();
    release(600, 300); // replay
    release(620, 320); // left in the queue
    EXPECT_TRUE(run());
    EXPECT_TRUE(quitRequested);
    EXPECT_EQ(DifficultyLevel, 1);
    EXPECT_EQ(levelTicks, 0);
    EXPECT_EQ(takeRemaining().size(), 1u);
}

TEST_F(EndRunTest, AlreadyQuittingReturnsTrueWithoutDrawing) {
    enemy.baseHp = 0;
    // With the flag already set, the fallen base no longer matters: the loop returns before it
    // draws or takes the release.
    quitRequested = true;
    release(600, 300);
    EXPECT_TRUE(run());
    EXPECT_EQ(targetAt(450, 250), TARGET_FILL);
    expectNoMatchStartReset();
    EXPECT_EQ(takeRemaining().size(), 1u);
}

TEST_F(EndRunTest, MissingPictureIsNotDrawn) {
    al_destroy_bitmap(stage->loseImage);
    stage->loseImage = nullptr;
    player.baseHp = 0;
    // Events are handled even with no picture to show: the release still ends the loop, and the
    // target keeps its fill.
    release(600, 300);
    EXPECT_TRUE(run());
    EXPECT_EQ(targetAt(450, 250), TARGET_FILL);
    stage->loseImage = solidBitmap(1, 1, LOSE_COLOUR); // for TearDown
}

} // namespace
