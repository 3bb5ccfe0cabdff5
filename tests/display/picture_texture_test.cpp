// Pictures become textures of the window with every display driver the platform has: a picture
// loaded once the window is open, or read for later and then readied for the window, is a video
// bitmap with the pixels of its file, whatever layout the driver keeps its textures in. With
// OpenGL (Linux's driver, and Windows' second) the layout stays the one the pictures are read
// in; Direct3D (Windows' default) has no textures in that layout, and a picture it was handed in
// it would stay in memory, drawn by the processor on every frame.
//
// Needs a display: tests/desktop/display_test.sh runs it under Xvfb, tests/wine/display_test.sh
// under Wine in Xvfb.
#include "loading/AssetLoad.h"
#include "tests/support/Pictures.h"

#include <allegro5/allegro.h>
#ifdef _WIN32
#include <allegro5/allegro_direct3d.h>
#endif
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

struct Driver {
    const char* name;
    int displayFlags;
    bool keepsPictureLayout; // textures in the layout pictures are read in
};

void PrintTo(const Driver& driver, std::ostream* out) {
    *out << driver.name;
}

const Driver DRIVERS[] = {
#ifdef _WIN32
    {"Direct3D", ALLEGRO_DIRECT3D, false},
#endif
    {"OpenGL", ALLEGRO_OPENGL, true},
};

// A photograph and a picture with transparent parts.
const char* const PICTURES[] = {"img_fundo.jpg", "img_curto1.png"};

std::string assetPath(const char* name) {
    return std::string(FRONTLINE_ASSET_DIR) + "/" + name;
}

class PictureTextureTest : public testing::TestWithParam<Driver> {
  protected:
    void SetUp() override {
        al_store_state(&state,
                       ALLEGRO_STATE_NEW_DISPLAY_PARAMETERS | ALLEGRO_STATE_NEW_BITMAP_PARAMETERS);
        al_set_new_display_flags(GetParam().displayFlags);
        display = al_create_display(64, 64);
        ASSERT_NE(display, nullptr) << "no " << GetParam().name << " display";
        // The game's new-bitmap settings: Allegro's defaults.
        al_set_new_bitmap_flags(ALLEGRO_CONVERT_BITMAP);
        al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ANY_WITH_ALPHA);
    }
    void TearDown() override {
        if (display) al_destroy_display(display);
        al_restore_state(&state);
    }

    // The file read into memory the plain way.
    static Bitmap plainPicture(const char* name) {
        ALLEGRO_STATE state;
        al_store_state(&state, ALLEGRO_STATE_NEW_BITMAP_PARAMETERS);
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
        Bitmap plain(al_load_bitmap(assetPath(name).c_str()));
        al_restore_state(&state);
        return plain;
    }

    void expectTexture(ALLEGRO_BITMAP* bitmap, const char* name, const char* how) {
        ASSERT_NE(bitmap, nullptr) << name << " " << how;
        EXPECT_FALSE(al_get_bitmap_flags(bitmap) & ALLEGRO_MEMORY_BITMAP)
            << name << " " << how << " stayed in memory, in layout "
            << al_get_bitmap_format(bitmap);
        if (GetParam().keepsPictureLayout) {
            EXPECT_EQ(al_get_bitmap_format(bitmap), ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE)
                << name << " " << how;
        }
        const Bitmap plain = plainPicture(name);
        ASSERT_NE(plain, nullptr) << "cannot read " << name;
        EXPECT_TRUE(samePixels(bitmap, plain.get())) << name << " " << how << " has other pixels";
    }

    ALLEGRO_STATE state;
    ALLEGRO_DISPLAY* display = nullptr;
};

// One display a driver, for both ways in: making and unmaking Direct3D displays is slow under
// Wine, and the game makes one.
TEST_P(PictureTextureTest, PicturesBecomeTexturesOfTheWindow) {
    for (const char* name : PICTURES) {
        Bitmap loaded(loadBitmapAsset(assetPath(name).c_str()));
        expectTexture(loaded.get(), name, "loaded with the window open");

        Bitmap later(loadBitmapAssetForLater(assetPath(name).c_str()));
        ASSERT_NE(later, nullptr) << name;
        EXPECT_TRUE(al_get_bitmap_flags(later.get()) & ALLEGRO_MEMORY_BITMAP)
            << name << " read for later is already a texture";
        readyForWindow(later.get());
        expectTexture(later.get(), name, "readied for the window");
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, PictureTextureTest, testing::ValuesIn(DRIVERS),
                         [](const testing::TestParamInfo<Driver>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
