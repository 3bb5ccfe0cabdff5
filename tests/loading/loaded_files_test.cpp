// Which data file the game loads into which handle, and at which size: in a folder of test
// pictures, each a colour of its own, every troop preset must hold its own three sprites in the
// order pose A, pose B, attack, the stage its own background, win and lose pictures, and the
// fonts must come at 10 points (troop labels), 13 (base hit points) and 30 (money and time). A
// binary of its own, since the troops' label font is loaded once per process: here the first load
// happens in the test folder.
#include "app/Stage.h"
#include "battle/Side.h"
#include "battle/Troop.h"
#include "loading/AssetLoad.h"
#include "tests/support/ScopedWorkingDirectory.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_ttf.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> PICTURE_FILES = {
    "img_curto1.png",       "img_curto2.png",        "img_curto_atk1.png",  "img_longo1.png",
    "img_longo2.png",       "img_longo_atk1.png",    "img_suporte1.png",    "img_suporte2.png",
    "img_suporte_atk1.png", "img_Icurto1.png",       "img_Icurto2.png",     "img_Icurto_atk1.png",
    "img_Ilongo1.png",      "img_Ilongo2.png",       "img_Ilongo_atk1.png", "img_Isuporte1.png",
    "img_Isuporte2.png",    "img_Isuporte_atk1.png", "img_fundo.jpg",       "img_ganhou.png",
    "img_perdeu.png",
};

// The colour of the test picture saved under PICTURE_FILES[i]; the blue channel names it, in
// steps wide enough for a JPEG's rounding.
ALLEGRO_COLOR colourOfFile(int index) {
    return al_map_rgb(40, 80, static_cast<unsigned char>(10 + 10 * index));
}

int fileOfPixel(ALLEGRO_BITMAP* bitmap) {
    if (bitmap == nullptr) return -1;
    unsigned char r, g, b;
    al_unmap_rgb(al_get_pixel(bitmap, 0, 0), &r, &g, &b);
    const auto near = [](int value, int to) { return value >= to - 4 && value <= to + 4; };
    return near(r, 40) && near(g, 80) ? (b - 10 + 5) / 10 : -2;
}

std::string nameOf(int file) {
    return file >= 0 && file < static_cast<int>(PICTURE_FILES.size()) ? PICTURE_FILES[file]
                                                                      : "(none)";
}

// A folder holding the game's font and a test picture for every file above; every test runs
// with it as the working directory, as the game runs in its data folder.
class LoadedFilesTest : public testing::Test {
  protected:
    static inline fs::path dir;
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("frontline-loading-" + std::to_string(getpid()));
        fs::create_directories(dir);
        fs::copy_file(fs::path(FRONTLINE_ASSET_DIR) / GAME_FONT_FILE, dir / GAME_FONT_FILE,
                      fs::copy_options::overwrite_existing);
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
        for (size_t i = 0; i < PICTURE_FILES.size(); ++i) {
            ALLEGRO_BITMAP* picture = al_create_bitmap(4, 4);
            ALLEGRO_BITMAP* old = al_get_target_bitmap();
            al_set_target_bitmap(picture);
            al_clear_to_color(colourOfFile(static_cast<int>(i)));
            al_set_target_bitmap(old);
            ASSERT_TRUE(al_save_bitmap((dir / PICTURE_FILES[i]).string().c_str(), picture));
            al_destroy_bitmap(picture);
        }
    }
    // The label font stays open until the process ends, and Windows removes no open file: there
    // the folder outlives the test.
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    ScopedWorkingDirectory inDir{dir};
};

TEST_F(LoadedFilesTest, EachPresetHoldsItsOwnSpritesInPoseOrder) {
    const struct {
        const char* preset;
        std::function<Troop()> make;
        int firstFile;
    } cases[] = {
        {"curto", [] { return Troop(curto()); }, 0},
        {"longo", [] { return Troop(longo()); }, 3},
        {"suporte", [] { return Troop(suporte()); }, 6},
        {"Icurto", [] { return Troop(Icurto()); }, 9},
        {"Ilongo", [] { return Troop(Ilongo()); }, 12},
        {"Isuporte", [] { return Troop(Isuporte()); }, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        Troop t = c.make();
        EXPECT_EQ(nameOf(fileOfPixel(t.sprite1)), PICTURE_FILES[c.firstFile]);
        EXPECT_EQ(nameOf(fileOfPixel(t.sprite2)), PICTURE_FILES[c.firstFile + 1]);
        EXPECT_EQ(nameOf(fileOfPixel(t.spriteAtk)), PICTURE_FILES[c.firstFile + 2]);
        for (ALLEGRO_BITMAP* b : {t.sprite1, t.sprite2, t.spriteAtk})
            if (b) al_destroy_bitmap(b);
    }
}

TEST_F(LoadedFilesTest, TheStageHoldsItsOwnBackgroundWinAndLosePictures) {
    Stage stage;
    EXPECT_EQ(nameOf(fileOfPixel(stage.background)), "img_fundo.jpg");
    EXPECT_EQ(nameOf(fileOfPixel(stage.winImage)), "img_ganhou.png");
    EXPECT_EQ(nameOf(fileOfPixel(stage.loseImage)), "img_perdeu.png");
    // The stage keeps its handles for the whole run; here they end with the test.
    for (ALLEGRO_BITMAP* b : {stage.background, stage.winImage, stage.loseImage})
        if (b) al_destroy_bitmap(b);
    for (ALLEGRO_FONT* font : {stage.font, stage.fallbackFont})
        if (font) al_destroy_font(font);
}

// A font's measures: its line height and the width of every character the game writes.
struct FontMeasures {
    int lineHeight = -1, digitsWidth = -1;
    bool operator==(const FontMeasures&) const = default;
};
void PrintTo(const FontMeasures& m, std::ostream* os) {
    *os << "line " << m.lineHeight << ", digits " << m.digitsWidth;
}
FontMeasures measure(ALLEGRO_FONT* font) {
    if (font == nullptr) return {};
    return {al_get_font_line_height(font), al_get_text_width(font, "-0123456789:")};
}
FontMeasures measureAtSize(int size) {
    ALLEGRO_FONT* font = al_load_ttf_font(GAME_FONT_FILE, size, 0);
    FontMeasures m = measure(font);
    if (font) al_destroy_font(font);
    return m;
}

TEST_F(LoadedFilesTest, FontsComeAtTheirSizes) {
    Side side;
    Stage stage;
    Troop troop;
    const struct {
        const char* use;
        ALLEGRO_FONT* font;
        int size;
    } cases[] = {
        {"troop labels", troop.labelFont, 10},
        {"base hit points", side.smallFont, 13},
        {"money", side.largeFont, 30},
        {"match time", stage.font, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.use);
        ASSERT_NE(c.font, nullptr);
        EXPECT_EQ(measure(c.font), measureAtSize(c.size));
        // The measures tell the size from its neighbours.
        EXPECT_NE(measureAtSize(c.size), measureAtSize(c.size - 1));
        EXPECT_NE(measureAtSize(c.size), measureAtSize(c.size + 1));
    }
    // The side and the stage keep their fonts for the whole run; here they end with the test.
    for (ALLEGRO_FONT* font : {side.smallFont, side.largeFont, stage.font, stage.fallbackFont})
        if (font) al_destroy_font(font);
    for (ALLEGRO_BITMAP* b : {stage.background, stage.winImage, stage.loseImage})
        if (b) al_destroy_bitmap(b);
}

} // namespace
