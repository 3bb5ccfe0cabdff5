// The intro: the exact levels of its two fades, what a fade leaves on screen, and which file
// lands in which of the twelve picture slots.
#include "screen_recorder.h"
#include "screen_test_support.h"
#include "screens/IntroSequence.h"
#include "tests/support/ScopedWorkingDirectory.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

// What a frame of the intro shows, told by three things: the colour in the bottom-right corner
// (which no picture but the backdrop reaches), the box of every pixel of another colour, and the
// colour at that box's top-left corner.
std::string describeIntroFrame(ALLEGRO_BITMAP* target) {
    const int w = al_get_bitmap_width(target), h = al_get_bitmap_height(target);
    ALLEGRO_LOCKED_REGION* lock =
        al_lock_bitmap(target, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    auto at = [&](int x, int y) {
        auto* p = static_cast<const uint8_t*>(lock->data) + y * lock->pitch + 4 * x;
        return Rgb{p[0], p[1], p[2]};
    };
    const Rgb corner = at(w - 1, h - 1);
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!(at(x, y) == corner)) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    const Rgb inside = right < 0 ? corner : at(left, top);
    al_unlock_bitmap(target);
    char text[128];
    if (right < 0)
        std::snprintf(text, sizeof text, "flip on (%d,%d,%d): nothing else", corner.r, corner.g,
                      corner.b);
    else
        std::snprintf(text, sizeof text, "flip on (%d,%d,%d): (%d,%d,%d) at %d,%d size %dx%d",
                      corner.r, corner.g, corner.b, inside.r, inside.g, inside.b, left, top,
                      right - left + 1, bottom - top + 1);
    return text;
}

// The intro's test pictures: a backdrop over the whole window, ten frames of growing sizes and
// a title, each a colour of its own.
struct IntroPicture {
    Rgb colour;
    int w, h;
};
IntroPicture introPicture(int index) {
    if (index == 0) return {{0, 0, 90}, 900, 500};
    if (index == 11) return {{200, 180, 40}, 300, 200};
    return {{20 * index, 200 - 10 * index, 60 + index}, 40 + 8 * index, 30 + 6 * index};
}

// The pixel that Allegro leaves when a target cleared to black with `clearAlpha` gets a pixel of
// `colour` drawn tinted with (r, g, b, a): the frames of a fade must match it exactly.
Rgb tintedOverBlack(Rgb colour, int clearAlpha, int r, int g, int b, int a) {
    ALLEGRO_BITMAP* old = al_get_target_bitmap();
    ALLEGRO_BITMAP* dot = solidBitmap(1, 1, colour);
    ALLEGRO_BITMAP* canvas = al_create_bitmap(1, 1);
    al_set_target_bitmap(canvas);
    al_clear_to_color(al_map_rgba(0, 0, 0, clearAlpha));
    al_draw_tinted_bitmap(dot, al_map_rgba(r, g, b, a), 0, 0, 0);
    const Rgb result = pixelAt(canvas, 0, 0);
    al_set_target_bitmap(old);
    al_destroy_bitmap(canvas);
    al_destroy_bitmap(dot);
    return result;
}

std::string expectedFrame(Rgb corner, Rgb colour, int x, int y, int w, int h) {
    char text[128];
    if (colour == corner)
        std::snprintf(text, sizeof text, "flip on (%d,%d,%d): nothing else", corner.r, corner.g,
                      corner.b);
    else
        std::snprintf(text, sizeof text, "flip on (%d,%d,%d): (%d,%d,%d) at %d,%d size %dx%d",
                      corner.r, corner.g, corner.b, colour.r, colour.g, colour.b, x, y, w, h);
    return text;
}

class IntroScheduleTest : public ScreenFixture {};

// The whole intro as `play` shows it: the eleven animation frames (backdrop, then frame i at
// x 105) 0.1 s apart, a rest of 1 s, the last frame fading to black by 15 levels a flip (18
// flips), the title fading up by 9 (29 flips), the title shown for 1.5 s, then faded out by 15;
// every fade flip followed by a 5 ms rest.
TEST_F(IntroScheduleTest, PlayShowsEachPictureInItsPlaceWithItsFadeStepsAndRests) {
    IntroSequence intro; // no files in the test's folder: every slot starts empty
    for (int i = 0; i < 12; ++i) {
        const IntroPicture p = introPicture(i);
        intro.images[i] = solidBitmap(p.w, p.h, p.colour);
    }
    al_set_target_bitmap(target);

    std::vector<std::string> expected;
    const auto rest = ScreenRecorder::restEntry;
    const Rgb black{0, 0, 0};
    const IntroPicture backdrop = introPicture(0), last = introPicture(10),
                       title = introPicture(11);
    for (int i = 0; i < 11; ++i) {
        const IntroPicture p = introPicture(i);
        expected.push_back(expectedFrame(backdrop.colour, p.colour, 105, 0, p.w, p.h));
        expected.push_back(rest(0.1));
    }
    expected.push_back(rest(1.0));
    auto fadeOut = [&](const IntroPicture& p, int x) {
        for (int c = 0; c <= 255; c += 15) {
            const int level = 255 - c;
            expected.push_back(expectedFrame(
                black, tintedOverBlack(p.colour, 0, level, level, level, c), x, 0, p.w, p.h));
            expected.push_back(rest(0.005));
        }
    };
    fadeOut(last, 105);
    for (int c = 0; c <= 255; c += 9) {
        expected.push_back(expectedFrame(black, tintedOverBlack(title.colour, 255, c, c, c, c), 0,
                                         0, title.w, title.h));
        expected.push_back(rest(0.005));
    }
    expected.push_back(expectedFrame(black, title.colour, 0, 0, title.w, title.h));
    expected.push_back(rest(1.5));
    fadeOut(title, 0);

    ScreenRecorder recorder(describeIntroFrame);
    intro.play();
    EXPECT_EQ(recorder.flips(), 11 + 18 + 29 + 1 + 18);
    EXPECT_EQ(recorder.log(), expected);
}

TEST(IntroLoadTest, TwelvePicturesLoadIntoTheirSlotsByName) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("intro-load-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string names[12];
    for (int i = 0; i < 11; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "ed00%02d.png", i);
        names[i] = name;
    }
    names[11] = "img_inicial.png";
    for (int i = 0; i < 12; ++i) {
        ALLEGRO_BITMAP* b = solidBitmap(2, 2, {i * 20, 255 - i * 20, 7});
        ASSERT_TRUE(al_save_bitmap((dir / names[i]).string().c_str(), b));
        al_destroy_bitmap(b);
    }
    {
        ScopedWorkingDirectory inDir(dir);
        IntroSequence intro;
        for (int i = 0; i < 12; ++i) {
            ASSERT_NE(intro.images[i], nullptr) << names[i];
            EXPECT_EQ(pixelAt(intro.images[i], 0, 0), (Rgb{i * 20, 255 - i * 20, 7})) << names[i];
        }
    }
    fs::remove(dir / names[11]);
    {
        ScopedWorkingDirectory inDir(dir);
        IntroSequence intro;
        EXPECT_EQ(intro.images[11], nullptr);
        EXPECT_NE(intro.images[10], nullptr);
    }
    fs::remove_all(dir);
}

} // namespace
