// Helpers of the rendering tests: solid-colour test sprites, the test font, a Stage whose
// handles the tests replace, and reading a drawn frame back as bytes.
#pragma once

#include "Rgb.h"
#include "app/Stage.h"
#include "battle/TroopQueue.h"
#include "tests/support/TroopAt.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace rendertest {

constexpr int FRAME_W = 900;
constexpr int FRAME_H = 500;

// The backdrop of every test frame: light, so dark text and bright sprites stand out on it.
inline constexpr Rgb BACKDROP{230, 230, 230};

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive; empty when right < left
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool operator==(const Box&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Box& b) {
    if (b.empty()) return os << "(empty)";
    return os << "(" << b.left << "," << b.top << ") " << b.width() << "x" << b.height();
}
inline Box boxAt(int left, int top, int width, int height) {
    return {left, top, left + width - 1, top + height - 1};
}

// A copy of a bitmap's pixels, read back once.
class Frame {
  public:
    explicit Frame(ALLEGRO_BITMAP* bitmap)
        : w(al_get_bitmap_width(bitmap)), h(al_get_bitmap_height(bitmap)), px(w * h) {
        ALLEGRO_LOCKED_REGION* lock =
            al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<const uint8_t*>(lock->data) + y * lock->pitch;
            for (int x = 0; x < w; ++x)
                px[y * w + x] = {row[4 * x], row[4 * x + 1], row[4 * x + 2]};
        }
        al_unlock_bitmap(bitmap);
    }
    Rgb at(int x, int y) const { return px[y * w + x]; }

    // Bounding box of the pixels that satisfy `pick`, within `area` (the whole frame by default).
    template <typename Pick>
    Box boxWhere(Pick pick, Box area = boxAt(0, 0, FRAME_W, FRAME_H)) const {
        Box box{w, h, -1, -1};
        for (int y = std::max(area.top, 0); y <= std::min(area.bottom, h - 1); ++y)
            for (int x = std::max(area.left, 0); x <= std::min(area.right, w - 1); ++x)
                if (pick(at(x, y))) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x);
                    box.bottom = std::max(box.bottom, y);
                }
        return box.right < 0 ? Box{} : box;
    }
    Box boxOf(Rgb colour, Box area = boxAt(0, 0, FRAME_W, FRAME_H)) const {
        return boxWhere([&](Rgb p) { return p == colour; }, area);
    }
    int count(Rgb colour) const {
        int n = 0;
        for (const Rgb& p : px)
            n += p == colour;
        return n;
    }
    // Text in black: the pixels that are clearly dark.
    static bool dark(Rgb p) { return p.r < 96 && p.g < 96 && p.b < 96; }
    Box darkBox(Box area = boxAt(0, 0, FRAME_W, FRAME_H)) const { return boxWhere(dark, area); }
    // Where the dark pixels are, within `area`: tells "500" from "501" where the box cannot.
    std::vector<bool> darkMask(Box area = boxAt(0, 0, FRAME_W, FRAME_H)) const {
        std::vector<bool> mask;
        for (int y = std::max(area.top, 0); y <= std::min(area.bottom, h - 1); ++y)
            for (int x = std::max(area.left, 0); x <= std::min(area.right, w - 1); ++x)
                mask.push_back(dark(at(x, y)));
        return mask;
    }

  private:
    int w, h;
    std::vector<Rgb> px;
};

// The game's font file, or a system font while the game's is not in the tree.
inline std::string testFontPath() {
    std::string own = std::string(FRONTLINE_ASSET_DIR) + "/tt0282m_.ttf";
    if (std::filesystem::exists(own)) return own;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}
inline ALLEGRO_FONT* testFont(int size) {
    ALLEGRO_FONT* font = al_load_font(testFontPath().c_str(), size, 0);
    EXPECT_NE(font, nullptr) << testFontPath();
    return font;
}

// Where `text` lands when written straight with Allegro, centred on `centreX`, top at `top`,
// on the test backdrop: the box the game's drawing must reproduce exactly.
template <typename BoxOf>
Box referenceTextBox(ALLEGRO_FONT* font, Rgb colour, int centreX, int top, const char* text,
                     BoxOf boxOf) {
    ALLEGRO_BITMAP* canvas = solidBitmap(FRAME_W, FRAME_H, BACKDROP);
    ALLEGRO_STATE state;
    al_store_state(&state, ALLEGRO_STATE_TARGET_BITMAP);
    al_set_target_bitmap(canvas);
    al_draw_text(font, colourOf(colour), centreX, top, ALLEGRO_ALIGN_CENTRE, text);
    al_restore_state(&state);
    Box box = boxOf(Frame(canvas));
    al_destroy_bitmap(canvas);
    return box;
}
inline Box referenceDarkBox(ALLEGRO_FONT* font, int centreX, int top, const char* text) {
    return referenceTextBox(font, {0, 0, 0}, centreX, top, text,
                            [](const Frame& f) { return f.darkBox(); });
}

// Black text drawn by the game in `area` is exactly the reference text: same box, same pixels.
inline void expectSameText(const Frame& drawn, Box area, ALLEGRO_FONT* font, int centreX, int top,
                           const char* text) {
    std::vector<bool> mask;
    Box expected = referenceTextBox(font, {0, 0, 0}, centreX, top, text, [&](const Frame& f) {
        mask = f.darkMask(area);
        return f.darkBox(area);
    });
    EXPECT_EQ(drawn.darkBox(area), expected) << "\"" << text << "\"";
    EXPECT_TRUE(drawn.darkMask(area) == mask) << "not the text \"" << text << "\"";
}

// The text's box is centred on `centreX` and starts just below `top` (the font's own leading).
inline void expectCentredBelow(const Box& box, int centreX, int top, ALLEGRO_FONT* font) {
    ASSERT_FALSE(box.empty());
    double centre = (box.left + box.right + 1) / 2.0;
    EXPECT_NEAR(centre, centreX, 2.0) << box;
    EXPECT_GE(box.top, top) << box;
    EXPECT_LE(box.top, top + al_get_font_line_height(font) / 3) << box;
}

template <typename Line> void addTroop(Line& line, const Troop& t) {
    bool ok = false;
    line.enqueue(t, ok);
    ASSERT_TRUE(ok) << "line already full";
}

// One Stage for all rendering tests (its constructor starts Allegro and looks for the game's
// files, which are not in the tests' working directory), with its handles swapped for test ones
// before every test. Every test draws into a fresh 900 x 500 memory bitmap.
class StageTest : public testing::Test {
  protected:
    static Stage* stage;
    static ALLEGRO_FONT* builtinFont;
    static ALLEGRO_BITMAP* backdrop;

    static void SetUpTestSuite() {
        if (!stage) {
            stage = new Stage();
            builtinFont = stage->fallbackFont;
            backdrop = solidBitmap(FRAME_W, FRAME_H, BACKDROP);
        }
    }

    ALLEGRO_BITMAP* target = nullptr;
    ALLEGRO_STATE savedState;

    void SetUp() override {
        stage->background = backdrop;
        stage->fallbackFont = builtinFont;
        stage->font = nullptr;
        al_store_state(&savedState, ALLEGRO_STATE_TARGET_BITMAP);
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
        target = al_create_bitmap(FRAME_W, FRAME_H);
        al_set_target_bitmap(target);
        al_clear_to_color(al_map_rgb(255, 0, 255)); // anything the frame does not cover shows
    }
    void TearDown() override {
        al_restore_state(&savedState);
        al_destroy_bitmap(target);
    }
    Frame frame() const { return Frame(target); }
};
inline Stage* StageTest::stage = nullptr;
inline ALLEGRO_FONT* StageTest::builtinFont = nullptr;
inline ALLEGRO_BITMAP* StageTest::backdrop = nullptr;

} // namespace rendertest
