// The title menu: its three buttons (bounds, gaps, on either page), the page states they lead
// to, the match-start reset on play, and the real `MenuScreen::run` loop driven by queued events
// with a memory bitmap standing in for the window.
#include "screen_test_support.h"
#include "screens/MenuScreen.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

namespace {

struct MenuCase {
    int x, y;
    int fromState;
    int expectedState;
};

class MenuEventTest : public ScreenFixture {};

TEST_F(MenuEventTest, ReleasesLeadToTheirPages) {
    const MenuCase cases[] = {
        // play: corners, middle, one pixel outside each side; from either page
        {300, 178, MENU_PAGE, MENU_LEAVING},
        {435, 233, MENU_PAGE, MENU_LEAVING},
        {360, 200, MENU_PAGE, MENU_LEAVING},
        {360, 200, CREDITS_PAGE, MENU_LEAVING},
        {299, 200, MENU_PAGE, MENU_PAGE},
        {436, 200, MENU_PAGE, MENU_PAGE},
        {360, 177, MENU_PAGE, MENU_PAGE},
        {360, 234, MENU_PAGE, MENU_PAGE},
        {299, 200, CREDITS_PAGE, CREDITS_PAGE},
        // credits: x 481 to 613, y 178 to 233
        {481, 178, MENU_PAGE, CREDITS_PAGE},
        {613, 233, MENU_PAGE, CREDITS_PAGE},
        {500, 200, CREDITS_PAGE, CREDITS_PAGE},
        {480, 200, MENU_PAGE, MENU_PAGE},
        {614, 200, MENU_PAGE, MENU_PAGE},
        {500, 177, MENU_PAGE, MENU_PAGE},
        {500, 234, MENU_PAGE, MENU_PAGE},
        // the gap between play and credits
        {436, 200, CREDITS_PAGE, CREDITS_PAGE},
        {480, 200, CREDITS_PAGE, CREDITS_PAGE},
        // back: x 159 to 277, y 314 to 360
        {159, 314, CREDITS_PAGE, MENU_PAGE},
        {277, 360, CREDITS_PAGE, MENU_PAGE},
        {200, 330, MENU_PAGE, MENU_PAGE},
        {158, 330, CREDITS_PAGE, CREDITS_PAGE},
        {278, 330, CREDITS_PAGE, CREDITS_PAGE},
        {200, 313, CREDITS_PAGE, CREDITS_PAGE},
        {200, 361, CREDITS_PAGE, CREDITS_PAGE},
        // leaving is final: no release brings a page back
        {500, 200, MENU_LEAVING, MENU_LEAVING},
        {200, 330, MENU_LEAVING, MENU_LEAVING},
        {360, 200, MENU_LEAVING, MENU_LEAVING},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "release at (" << c.x << ", " << c.y << ") from state " << c.fromState);
        scrambleMatchStart();
        bool quitRequested = false;
        const int32_t before = calendarSeconds();
        EXPECT_EQ(handleMenuEvent(releaseAt(c.x, c.y), c.fromState, quitRequested),
                  c.expectedState);
        const int32_t after = calendarSeconds();
        EXPECT_FALSE(quitRequested);
        // Only a release over play from a page resets the clock and the level.
        if (c.expectedState == MENU_LEAVING && c.fromState != MENU_LEAVING)
            expectMatchStartReset(before, after);
        else
            expectNoMatchStartReset();
    }
}

TEST_F(MenuEventTest, AnyMouseButtonCountsButOnlyItsRelease) {
    bool quitRequested = false;
    for (unsigned button : {1u, 2u, 3u}) {
        EXPECT_EQ(handleMenuEvent(eventOf(ALLEGRO_EVENT_MOUSE_BUTTON_UP, 500, 200, button),
                                  MENU_PAGE, quitRequested),
                  CREDITS_PAGE);
    }
    scrambleMatchStart();
    for (ALLEGRO_EVENT_TYPE type :
         {ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, ALLEGRO_EVENT_MOUSE_AXES, ALLEGRO_EVENT_KEY_UP}) {
        EXPECT_EQ(handleMenuEvent(eventOf(type, 360, 200), MENU_PAGE, quitRequested), MENU_PAGE);
    }
    expectNoMatchStartReset();
    EXPECT_FALSE(quitRequested);
}

TEST_F(MenuEventTest, WindowCloseAsksToQuitAndKeepsThePage) {
    for (int state : {MENU_PAGE, CREDITS_PAGE, MENU_LEAVING}) {
        bool quitRequested = false;
        EXPECT_EQ(handleMenuEvent(eventOf(ALLEGRO_EVENT_DISPLAY_CLOSE), state, quitRequested),
                  state);
        EXPECT_TRUE(quitRequested);
    }
}

// The real menu loop: no display, so it draws into the memory target and flips nothing.
class MenuRunTest : public ScreenFixture {
  protected:
    static constexpr Rgb MENU_COLOUR{200, 40, 40};
    static constexpr Rgb CREDITS_COLOUR{40, 40, 200};

    void SetUp() override {
        ScreenFixture::SetUp();
        // Stand-ins for the two pages, set before any drawing; the loads from the test's
        // working directory find no files.
        menu.menuImage = solidBitmap(900, 500, MENU_COLOUR);
        menu.creditsImage = solidBitmap(900, 500, CREDITS_COLOUR);
        al_set_target_bitmap(target);
    }
    void TearDown() override {
        // After a window close the menu leaves its pages to the end of the program.
        if (menu.menuImage) al_destroy_bitmap(menu.menuImage);
        if (menu.creditsImage) al_destroy_bitmap(menu.creditsImage);
        ScreenFixture::TearDown();
    }
    void run() {
        ALLEGRO_EVENT_QUEUE* q = queue;
        menu.run(nullptr, quitRequested, q);
    }

    MenuScreen menu;
    bool quitRequested = false;
};

TEST_F(MenuRunTest, CreditsThenBackThenPlayStartsTheMatch) {
    scrambleMatchStart();
    release(500, 200); // credits
    emit(ALLEGRO_EVENT_MOUSE_AXES, 10, 10);
    release(200, 330); // back
    release(500, 200); // credits again
    const int32_t before = calendarSeconds();
    release(360, 200); // play
    run();
    const int32_t after = calendarSeconds();

    EXPECT_FALSE(quitRequested);
    expectMatchStartReset(before, after);
    // Leaving destroys both pages, and only once (a second destruction would crash here or
    // under the sanitizers).
    EXPECT_EQ(menu.menuImage, nullptr);
    EXPECT_EQ(menu.creditsImage, nullptr);
    // The last page drawn was the credits page; play draws nothing.
    EXPECT_EQ(targetAt(450, 250), CREDITS_COLOUR);
    EXPECT_TRUE(takeRemaining().empty());
}

TEST_F(MenuRunTest, PlayIsFinalForTheRestOfTheDrain) {
    release(360, 200); // play
    release(500, 200); // credits: taken, changes nothing, draws nothing
    close();           // still sets the flag
    emit(ALLEGRO_EVENT_MOUSE_AXES, 1, 1);
    run();

    EXPECT_TRUE(quitRequested);
    EXPECT_EQ(menu.menuImage, nullptr);
    EXPECT_EQ(menu.creditsImage, nullptr);
    // The menu page is shown as soon as the menu starts, before any event is taken; the
    // credits release behind play does not bring the credits page up.
    EXPECT_EQ(targetAt(450, 250), MENU_COLOUR);
    EXPECT_TRUE(takeRemaining().empty());
}

TEST_F(MenuRunTest, WindowCloseEndsTheMenuAfterTheDrainAndKeepsThePages) {
    scrambleMatchStart();
    close();
    release(500, 200); // behind the close: still taken, still draws its page
    run();

    EXPECT_TRUE(quitRequested);
    expectNoMatchStartReset();
    EXPECT_NE(menu.menuImage, nullptr);
    EXPECT_NE(menu.creditsImage, nullptr);
    EXPECT_EQ(targetAt(0, 0), CREDITS_COLOUR);
    EXPECT_TRUE(takeRemaining().empty());
}

TEST_F(MenuRunTest, AlreadyQuittingReturnsAtOnceWithoutDrawingOrTakingEvents) {
    quitRequested = true;
    release(360, 200);
    scrambleMatchStart();
    run();

    EXPECT_EQ(targetAt(450, 250), TARGET_FILL);
    expectNoMatchStartReset();
    auto left = takeRemaining();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].mouse.x, 360);
}

TEST_F(MenuRunTest, MissingPagesAreNotDrawnAndTheMenuStillWorks) {
    al_destroy_bitmap(menu.menuImage);
    al_destroy_bitmap(menu.creditsImage);
    menu.menuImage = nullptr;
    menu.creditsImage = nullptr;
    release(500, 200);
    release(360, 200);
    run();

    EXPECT_FALSE(quitRequested);
    EXPECT_EQ(targetAt(450, 250), TARGET_FILL);
}

} // namespace
