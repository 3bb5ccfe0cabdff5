// The shipped data files: every one loads with Allegro's own loaders and fits the layout that
// the game draws over it (picture sizes, opaque buttons, light or dark plates under the numbers).
// The buttons and the places of the numbers are the game's own, from the headers that the game
// tests its clicks against and draws by, so a place moved there is looked for here.
#include "render/HudPlaces.h"
#include "screens/MenuScreen.h"
#include "screens/EndScreen.h"
#include "tests/support/Pictures.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#ifndef FRONTLINE_ASSET_DIR
#define FRONTLINE_ASSET_DIR "."
#endif

namespace {

std::string assetPath(const std::string& name) {
    return std::string(FRONTLINE_ASSET_DIR) + "/" + name;
}

class AssetTest : public testing::Test {
  protected:
    void SetUp() override {
        // Harmless when main() has already started Allegro.
        ASSERT_TRUE(al_init());
        ASSERT_TRUE(al_init_image_addon());
        ASSERT_TRUE(al_init_font_addon());
        ASSERT_TRUE(al_init_ttf_addon());
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    }

    static Bitmap load(const std::string& name) {
        return Bitmap(al_load_bitmap(assetPath(name).c_str()));
    }
};

// Size rule of one picture: exact size, or a range for sprites and intro frames.
struct PictureCase {
    const char* name;
    int minW, maxW, minH, maxH;
};

constexpr int kW = 900, kH = 500;

const std::vector<PictureCase>& pictureCases() {
    static const std::vector<PictureCase> cases = [] {
        std::vector<PictureCase> c = {
            {"img_fundo.jpg", kW, kW, kH, kH},    {"img_menu.png", kW, kW, kH, kH},
            {"img_creditos.png", kW, kW, kH, kH}, {"img_ganhou.png", kW, kW, kH, kH},
            {"img_perdeu.png", kW, kW, kH, kH},   {"img_inicial.png", kW, kW, kH, kH},
            {"ed0000.png", kW, kW, kH, kH},
        };
        // The other intro frames are drawn at (105, 0) and must stay inside the window.
        static const std::array<const char*, 10> frames = {
            "ed0001.png", "ed0002.png", "ed0003.png", "ed0004.png", "ed0005.png",
            "ed0006.png", "ed0007.png", "ed0008.png", "ed0009.png", "ed0010.png"};
        for (const char* f : frames)
            c.push_back({f, 100, kW - 105, 100, kH});
        // Troop sprites: about 60 x 60. Only the computer's healing pose is wide, since the game
        // draws it 60 pixels left of the troop with the healer on its right-hand side.
        static const std::array<const char*, 17> sprites = {
            "img_curto1.png",    "img_curto2.png",   "img_curto_atk1.png",
            "img_longo1.png",    "img_longo2.png",   "img_longo_atk1.png",
            "img_suporte1.png",  "img_suporte2.png", "img_suporte_atk1.png",
            "img_Icurto1.png",   "img_Icurto2.png",  "img_Icurto_atk1.png",
            "img_Ilongo1.png",   "img_Ilongo2.png",  "img_Ilongo_atk1.png",
            "img_Isuporte1.png", "img_Isuporte2.png"};
        for (const char* s : sprites)
            c.push_back({s, 40, 80, 40, 80});
        c.push_back({"img_Isuporte_atk1.png", 100, 130, 40, 80});
        return c;
    }();
    return cases;
}

class PictureTest : public AssetTest, public testing::WithParamInterface<PictureCase> {};

TEST_P(PictureTest, LoadsWithTheSizeTheLayoutNeeds) {
    const PictureCase& c = GetParam();
    Bitmap b = load(c.name);
    ASSERT_NE(b, nullptr) << c.name << " does not load";
    const int w = al_get_bitmap_width(b.get());
    const int h = al_get_bitmap_height(b.get());
    EXPECT_GE(w, c.minW) << c.name;
    EXPECT_LE(w, c.maxW) << c.name;
    EXPECT_GE(h, c.minH) << c.name;
    EXPECT_LE(h, c.maxH) << c.name;
}

INSTANTIATE_TEST_SUITE_P(EveryPicture, PictureTest, testing::ValuesIn(pictureCases()),
                         [](const testing::TestParamInfo<PictureCase>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Troop sprites are drawn over the battlefield, so their corners must be see-through.
TEST_F(AssetTest, TroopSpritesHaveTransparentCorners) {
    for (const PictureCase& c : pictureCases()) {
        const std::string name = c.name;
        if (name.rfind("img_", 0) != 0 || c.maxW > 130 || c.minW == kW) continue;
        Bitmap b = load(name);
        ASSERT_NE(b, nullptr) << name;
        const int w = al_get_bitmap_width(b.get()), h = al_get_bitmap_height(b.get());
        for (auto [x, y] : std::array<std::pair<int, int>, 3>{{{0, 0}, {w - 1, 0}, {0, h - 1}}}) {
            unsigned char r, g, bl, a;
            al_unmap_rgba(al_get_pixel(b.get(), x, y), &r, &g, &bl, &a);
            EXPECT_EQ(a, 0) << name << " at (" << x << ", " << y << ")";
        }
    }
}

// The computer's healer is drawn 60 pixels left of its troop, so its body belongs on the right
// half of the picture and the heal on the left; a mirrored picture would put the body on the
// troop ahead. The body is the opaque mass standing on the ground row.
TEST_F(AssetTest, ComputerHealerAttackHasItsBodyOnTheRight) {
    Bitmap b = load("img_Isuporte_atk1.png");
    ASSERT_NE(b, nullptr);
    const int w = al_get_bitmap_width(b.get()), h = al_get_bitmap_height(b.get());
    int left = 0, right = 0;
    for (int y = h * 3 / 4; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char r, g, bl, a;
            al_unmap_rgba(al_get_pixel(b.get(), x, y), &r, &g, &bl, &a);
            if (a > 128) (x < w / 2 ? left : right) += 1;
        }
    EXPECT_GT(right, 100);
    EXPECT_LT(left, right / 4);
}

struct ButtonCase {
    const char* picture;
    const char* button;
    ScreenButton area; // every bound inclusive, as the game tests a release
};

const std::vector<ButtonCase>& buttonCases() {
    static const std::vector<ButtonCase> cases = [] {
        // The end pictures only: they are drawn over the battlefield and are see-through
        // around their panel, so a button that slipped off its drawing would be a hole. The
        // title menu, the credits page and the battlefield are opaque everywhere, where this
        // would say nothing; their buttons are drawn from the same places (tools/art) and the
        // window tests click them there.
        return std::vector<ButtonCase>{
            {"img_ganhou.png", "replay", END_REPLAY_BUTTON},
            {"img_ganhou.png", "quit", END_QUIT_BUTTON},
            {"img_perdeu.png", "replay", END_REPLAY_BUTTON},
            {"img_perdeu.png", "quit", END_QUIT_BUTTON},
        };
    }();
    return cases;
}

class ButtonTest : public AssetTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTest, ButtonAreaIsOpaqueAtCornersAndCentre) {
    const ButtonCase& c = GetParam();
    Bitmap b = load(c.picture);
    ASSERT_NE(b, nullptr) << c.picture;
    // Opaque where the button is says something only of a picture that is not opaque
    // everywhere.
    bool seeThrough = false;
    for (int y = 0; y < al_get_bitmap_height(b.get()) && !seeThrough; ++y)
        for (int x = 0; x < al_get_bitmap_width(b.get()) && !seeThrough; ++x) {
            unsigned char red, g, bl, a;
            al_unmap_rgba(al_get_pixel(b.get(), x, y), &red, &g, &bl, &a);
            seeThrough = a < 255;
        }
    ASSERT_TRUE(seeThrough) << c.picture << " is opaque everywhere: its buttons' opacity says nothing";
    // A button may reach the window's edge, whose bound lies one past the picture's last row or
    // column (the buy buttons' bottom, 500): the picture's last one is that edge.
    const int left = c.area.left, top = c.area.top;
    const int right = std::min(c.area.right, al_get_bitmap_width(b.get()) - 1);
    const int bottom = std::min(c.area.bottom, al_get_bitmap_height(b.get()) - 1);
    const std::array<std::pair<int, int>, 5> points = {{{left, top},
                                                        {right, top},
                                                        {left, bottom},
                                                        {right, bottom},
                                                        {(left + right) / 2, (top + bottom) / 2}}};
    for (auto [x, y] : points) {
        unsigned char red, g, bl, a;
        al_unmap_rgba(al_get_pixel(b.get(), x, y), &red, &g, &bl, &a);
        EXPECT_EQ(a, 255) << c.picture << " " << c.button << " at (" << x << ", " << y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryButton, ButtonTest, testing::ValuesIn(buttonCases()),
                         [](const testing::TestParamInfo<ButtonCase>& info) {
                             std::string n =
                                 std::string(info.param.picture) + "_" + info.param.button;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Luma (0 to 255) of one pixel.
int lumaAt(ALLEGRO_BITMAP* b, int x, int y) {
    unsigned char r, g, bl;
    al_unmap_rgb(al_get_pixel(b, x, y), &r, &g, &bl);
    return (299 * r + 587 * g + 114 * bl) / 1000;
}

// The menu tests its play button on the credits page too, so the credits page shows the very
// button the title menu shows there. Only the rounded corners and the half-covered outermost ring
// may differ, where the pages' backdrops show through.
TEST_F(AssetTest, CreditsPageDrawsTheMenusPlayButton) {
    Bitmap menu = load("img_menu.png"), credits = load("img_creditos.png");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(credits, nullptr);
    const int corner = 10; // the buttons' corner radius
    int differing = 0, compared = 0;
    const ScreenButton& play = MENU_PLAY_BUTTON;
    for (int y = play.top + 1; y < play.bottom; ++y)
        for (int x = play.left + 1; x < play.right; ++x) {
            const bool inCornerX = x < play.left + corner || x > play.right - corner;
            const bool inCornerY = y < play.top + corner || y > play.bottom - corner;
            if (inCornerX && inCornerY) continue;
            unsigned char a[3], b[3];
            al_unmap_rgb(al_get_pixel(menu.get(), x, y), &a[0], &a[1], &a[2]);
            al_unmap_rgb(al_get_pixel(credits.get(), x, y), &b[0], &b[1], &b[2]);
            ++compared;
            for (int c = 0; c < 3; ++c)
                if (std::abs(a[c] - b[c]) > 3) {
                    ++differing;
                    break;
                }
        }
    EXPECT_EQ(differing, 0) << "of " << compared << " pixels of the play button";
}

// A click in the credits button's rectangle is live on the credits page as well, so nothing
// there may read like something to click: the rectangle is bare dark panel, without the light
// strokes of text or of a button's rim (a light pixel is one of the title menu's button rims,
// the page's text, or its gold).
TEST_F(AssetTest, CreditsPageLeavesTheCreditsButtonAreaBare) {
    Bitmap menu = load("img_menu.png"), credits = load("img_creditos.png");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(credits, nullptr);
    // The same measure finds the title menu's own CREDITS button, so it can see a button.
    auto lightPixels = [](ALLEGRO_BITMAP* b) {
        int n = 0;
        const ScreenButton& r = MENU_CREDITS_BUTTON;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                if (lumaAt(b, x, y) > 110) ++n;
        return n;
    };
    EXPECT_GT(lightPixels(menu.get()), 500);
    EXPECT_EQ(lightPixels(credits.get()), 0);
}

// The end screen redraws its picture over the last frame without clearing. A half-transparent
// pixel would grow darker on every redraw, so the win and lose pictures may only be fully clear
// or fully opaque, and the battlefield must show through around the panel.
TEST_F(AssetTest, EndPicturesAreClearOrOpaqueWithTheFieldVisible) {
    for (const char* name : {"img_ganhou.png", "img_perdeu.png"}) {
        Bitmap b = load(name);
        ASSERT_NE(b, nullptr) << name;
        int partial = 0, clear = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                unsigned char r, g, bl, a;
                al_unmap_rgba(al_get_pixel(b.get(), x, y), &r, &g, &bl, &a);
                if (a == 0)
                    ++clear;
                else if (a != 255)
                    ++partial;
            }
        EXPECT_EQ(partial, 0) << name;
        EXPECT_GT(clear, kW * kH / 4) << name;
    }
}

// Numbers are drawn over the battlefield in black (hit points, time, countdowns) and yellow
// (money); each needs a plate of the opposite brightness under it. The game centres each text on
// its x with its top at its y (render/HudPlaces.h); the plate is looked for around the middle of
// its digits, a few pixels below that top by the font's size.
struct PlateCase {
    const char* what;
    int x, top;   // where the game draws the text
    int down;     // from the text's top to the middle of its digits
    int halfSpan; // how far either side of the centre the plate must reach
    bool light;
};

// Where a reserved troop's countdown is centred, PLACE troops behind the reserve's head.
constexpr int reserveLabelX(int place) {
    return RESERVE_HEAD_X - RESERVE_STEP * place + RESERVE_LABEL_DX;
}

const PlateCase kPlates[] = {
    {"player base hit points", PLAYER_BASE_X, BASE_Y, 7, 28, true},
    {"enemy base hit points", ENEMY_BASE_X, BASE_Y, 7, 28, true},
    {"match time", TIME_X, TIME_Y, 15, 45, true},
    {"money", MONEY_X, MONEY_Y, 17, 50, false},
    {"reserve place 3 countdown", reserveLabelX(3), RESERVE_LABEL_Y, 6, 12, true},
    {"reserve place 2 countdown", reserveLabelX(2), RESERVE_LABEL_Y, 6, 12, true},
    {"reserve place 1 countdown", reserveLabelX(1), RESERVE_LABEL_Y, 6, 12, true},
    {"reserve place 0 countdown", reserveLabelX(0), RESERVE_LABEL_Y, 6, 12, true},
};

TEST_F(AssetTest, NumbersHavePlatesOfTheRightBrightness) {
    Bitmap b = load("img_fundo.jpg");
    ASSERT_NE(b, nullptr);
    for (const PlateCase& p : kPlates) {
        // Average the patches either side of the text centre, out to where the text may reach.
        const int y = p.top + p.down;
        int sum = 0, n = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx : {-p.halfSpan, -p.halfSpan / 2, p.halfSpan / 2, p.halfSpan}) {
                sum += lumaAt(b.get(), p.x + dx, y + dy);
                ++n;
            }
        const int lum = sum / n;
        if (p.light)
            EXPECT_GT(lum, 190) << p.what;
        else
            EXPECT_LT(lum, 90) << p.what;
    }
}

TEST_F(AssetTest, FontLoadsAtEverySizeTheGameUses) {
    for (int size : {10, 13, 30}) {
        ALLEGRO_FONT* f = al_load_ttf_font(assetPath("tt0282m_.ttf").c_str(), size, 0);
        ASSERT_NE(f, nullptr) << size;
        // Every digit must have a glyph: a wider number must draw wider.
        EXPECT_GT(al_get_text_width(f, "10000"), al_get_text_width(f, "1000")) << size;
        EXPECT_GE(al_get_font_line_height(f), size) << size;
        al_destroy_font(f);
    }
}

// The Ogg header alone, read without Allegro.
TEST_F(AssetTest, MusicFilesAreOggStreams) {
    for (const char* name : {"musicaMenu.ogg", "musicaJogo.ogg"}) {
        std::ifstream in(assetPath(name), std::ios::binary);
        ASSERT_TRUE(in) << name;
        char magic[4] = {};
        in.read(magic, 4);
        EXPECT_EQ(std::string(magic, 4), "OggS") << name;
    }
}

struct SampleDeleter {
    void operator()(ALLEGRO_SAMPLE* s) const { al_destroy_sample(s); }
};
using Sample = std::unique_ptr<ALLEGRO_SAMPLE, SampleDeleter>;

// Each piece is played once and never looped, so it must outlast the session it accompanies:
// the menu piece a player who lingers on the title menu, the game piece a long evening of
// matches and replays. And no stretch of it may fall silent, or the player hears the music end.
struct MusicCase {
    const char* name;
    double minSeconds;
};

const MusicCase kMusic[] = {{"musicaMenu.ogg", 5 * 60}, {"musicaJogo.ogg", 20 * 60}};

// The size a browser build can still carry (the pieces are streamed from the file as they play).
constexpr std::uintmax_t kMaxMusicBytes = 8u << 20;
constexpr int kQuietWindowSeconds = 5;
constexpr double kQuietDbfs = -40.0;

TEST_F(AssetTest, MusicLastsASessionAndNeverFallsSilent) {
    // Allegro decodes a whole piece only with its audio system running; the tests' environment
    // gives it a null device (ALSOFT_DRIVERS=null).
    ASSERT_TRUE(al_install_audio()) << "no sound device: run with ALSOFT_DRIVERS=null";
    // The loading tests in this binary load the game's files as a game without a sound device
    // would: sound goes again once the pieces are checked.
    struct SoundUntilDone {
        ~SoundUntilDone() { al_uninstall_audio(); }
    } soundUntilDone;
    ASSERT_TRUE(al_init_acodec_addon());
    for (const MusicCase& m : kMusic) {
        EXPECT_LT(std::filesystem::file_size(assetPath(m.name)), kMaxMusicBytes) << m.name;
        Sample s(al_load_sample(assetPath(m.name).c_str()));
        ASSERT_NE(s, nullptr) << m.name;
        ASSERT_EQ(al_get_sample_depth(s.get()), ALLEGRO_AUDIO_DEPTH_INT16) << m.name;
        const int rate = static_cast<int>(al_get_sample_frequency(s.get()));
        const int channels =
            static_cast<int>(al_get_channel_count(al_get_sample_channels(s.get())));
        const long frames = static_cast<long>(al_get_sample_length(s.get()));
        ASSERT_GT(rate, 0) << m.name;
        EXPECT_GE(static_cast<double>(frames) / rate, m.minSeconds) << m.name;

        // Mean power of every whole second, then the loudness of every run of seconds.
        const auto* data = static_cast<const int16_t*>(al_get_sample_data(s.get()));
        std::vector<double> power;
        for (long start = 0; start + rate <= frames; start += rate) {
            double sum = 0;
            for (long i = start * channels; i < (start + rate) * channels; ++i)
                sum += static_cast<double>(data[i]) * data[i];
            power.push_back(sum / (static_cast<double>(rate) * channels) / (32768.0 * 32768.0));
        }
        double quietest = 0;
        long quietestAt = -1;
        for (size_t i = 0; i + kQuietWindowSeconds <= power.size(); ++i) {
            double sum = 0;
            for (int k = 0; k < kQuietWindowSeconds; ++k)
                sum += power[i + k];
            const double dbfs = 10.0 * std::log10(sum / kQuietWindowSeconds + 1e-20);
            if (quietestAt < 0 || dbfs < quietest) {
                quietest = dbfs;
                quietestAt = static_cast<long>(i);
            }
        }
        EXPECT_GT(quietest, kQuietDbfs)
            << m.name << ": " << kQuietWindowSeconds << " seconds from second " << quietestAt
            << " at " << quietest << " dBFS";
    }
}

} // namespace
