// The intro: the exact levels of its two fades, what a fade leaves on screen, and which file
// lands in which of the twelve picture slots.
#include "screen_test_support.h"
#include "screens/IntroSequence.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

TEST(IntroFadeTest, FadeOutByFifteenTakesEighteenStepsToFullBlack) {
    const auto steps = fadeOutSteps(15);
    ASSERT_EQ(steps.size(), 18u);
    for (size_t i = 0; i < steps.size(); ++i) {
        const FadeStep& s = steps[i];
        const int c = 15 * static_cast<int>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(s.clearAlpha, 0); // cleared to transparent black
        EXPECT_EQ(s.tintA, c);
        EXPECT_EQ(s.tintR, 255 - c);
        EXPECT_EQ(s.tintG, 255 - c);
        EXPECT_EQ(s.tintB, 255 - c);
    }
    EXPECT_EQ(steps.back().tintR, 0);
    EXPECT_EQ(steps.back().tintA, 255);
}

TEST(IntroFadeTest, FadeInByNineTakesTwentyNineStepsEndingAt252) {
    const auto steps = fadeInSteps(9);
    ASSERT_EQ(steps.size(), 29u);
    for (size_t i = 0; i < steps.size(); ++i) {
        const FadeStep& s = steps[i];
        const int c = 9 * static_cast<int>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(s.clearAlpha, 255); // cleared to opaque black
        EXPECT_EQ(s.tintR, c);
        EXPECT_EQ(s.tintG, c);
        EXPECT_EQ(s.tintB, c);
        EXPECT_EQ(s.tintA, c);
    }
    EXPECT_EQ(steps.back().tintR, 252);
}

TEST(IntroFadeTest, GreyLevelIsAnEightBitValueThatWraps) {
    // With a step that overshoots, the level wraps modulo 256 instead of going negative.
    const auto steps = fadeOutSteps(200);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].tintR, 55);
    EXPECT_EQ(steps[1].tintA, 200);
    const auto steps2 = fadeOutSteps(100);
    ASSERT_EQ(steps2.size(), 3u);
    EXPECT_EQ(steps2[2].tintR, 55);
}

class IntroDrawTest : public ScreenFixture {};

TEST_F(IntroDrawTest, FadesLeaveTheirLastStepOnTheTarget) {
    ALLEGRO_BITMAP* white = solidBitmap(20, 10, {255, 255, 255});
    al_set_target_bitmap(target);
    IntroSequence intro; // pictures missing in the test's folder: all slots null
    intro.fadeIn(9, white, 105, 0);
    EXPECT_EQ(targetAt(110, 5), (Rgb{252, 252, 252}));
    EXPECT_EQ(targetAt(104, 5), (Rgb{0, 0, 0})); // the whole target was cleared
    EXPECT_EQ(targetAt(500, 400), (Rgb{0, 0, 0}));
    intro.fadeOut(15, white, 0, 0);
    EXPECT_EQ(targetAt(5, 5), (Rgb{0, 0, 0}));
    EXPECT_EQ(targetAt(110, 5), (Rgb{0, 0, 0}));
    // A missing picture is skipped: the fade still clears each step.
    al_clear_to_color(al_map_rgb(90, 90, 90));
    intro.fadeIn(9, nullptr, 0, 0);
    EXPECT_EQ(targetAt(5, 5), (Rgb{0, 0, 0}));
    al_destroy_bitmap(white);
}

TEST(IntroLoadTest, TwelvePicturesLoadIntoTheirSlotsByName) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("intro-load-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path oldDir = fs::current_path();
    std::string names[12];
    for (int i = 0; i < 11; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "ed00%02d.png", i);
        names[i] = name;
    }
    names[11] = "img_inicial.png";
    for (int i = 0; i < 12; ++i) {
        ALLEGRO_BITMAP* b = solidBitmap(2, 2, {i * 20, 255 - i * 20, 7});
        ASSERT_TRUE(al_save_bitmap((dir / names[i]).c_str(), b));
        al_destroy_bitmap(b);
    }
    fs::current_path(dir);
    {
        IntroSequence intro;
        for (int i = 0; i < 12; ++i) {
            ASSERT_NE(intro.images[i], nullptr) << names[i];
            EXPECT_EQ(pixelAt(intro.images[i], 0, 0), (Rgb{i * 20, 255 - i * 20, 7})) << names[i];
        }
    }
    fs::remove(dir / names[11]);
    {
        IntroSequence intro;
        EXPECT_EQ(intro.images[11], nullptr);
        EXPECT_NE(intro.images[10], nullptr);
    }
    fs::current_path(oldDir);
    fs::remove_all(dir);
}

} // namespace
