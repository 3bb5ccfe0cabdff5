// The window icon: the pictures built into the game are the icon files tools/art drew, decoded
// into memory bitmaps with their own colours; a picture that cannot be decoded leaves no icon
// at all (the window keeps Allegro's) and one line on standard error.
#include "app/WindowIcon.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The icon file tools/art wrote for SIZE, read as the game reads its built-in copy.
ALLEGRO_BITMAP* loadIconFile(int size) {
    std::string path =
        std::string(FRONTLINE_ASSET_DIR) + "/icon/frontline-" + std::to_string(size) + ".png";
    return al_load_bitmap_flags(path.c_str(), ALLEGRO_NO_PREMULTIPLIED_ALPHA);
}

// How many pixels of A and B differ (where both are fully transparent, only alpha counts).
int differingPixels(ALLEGRO_BITMAP* a, ALLEGRO_BITMAP* b) {
    int differ = 0;
    for (int y = 0; y < al_get_bitmap_height(a); ++y) {
        for (int x = 0; x < al_get_bitmap_width(a); ++x) {
            unsigned char p[4], q[4];
            al_unmap_rgba(al_get_pixel(a, x, y), &p[0], &p[1], &p[2], &p[3]);
            al_unmap_rgba(al_get_pixel(b, x, y), &q[0], &q[1], &q[2], &q[3]);
            bool same =
                p[3] == q[3] && (p[3] == 0 || (p[0] == q[0] && p[1] == q[1] && p[2] == q[2]));
            if (!same) ++differ;
        }
    }
    return differ;
}

TEST(WindowIcon, BuiltInPicturesAreTheIconFilesAtTheirSizes) {
    const int flagsBefore = al_get_new_bitmap_flags();
    WindowIcon icon;
    EXPECT_EQ(al_get_new_bitmap_flags(), flagsBefore)
        << "decoding must leave the bitmap flags as it found them";
    const std::vector<int> sizes{16, 32, 48, 64, 128};
    ASSERT_EQ(icon.count(), static_cast<int>(sizes.size()));
    for (int i = 0; i < icon.count(); ++i) {
        SCOPED_TRACE(WINDOW_ICON_PICTURES[i].name);
        ALLEGRO_BITMAP* picture = icon.picture(i);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(al_get_bitmap_width(picture), sizes[i]);
        EXPECT_EQ(al_get_bitmap_height(picture), sizes[i]);
        EXPECT_TRUE(al_get_bitmap_flags(picture) & ALLEGRO_MEMORY_BITMAP);
        ALLEGRO_BITMAP* file = loadIconFile(sizes[i]);
        ASSERT_NE(file, nullptr);
        // Also straight alpha: a half-covered edge pixel keeps its own colour, not one darkened
        // by its coverage as a premultiplied load would give.
        EXPECT_EQ(differingPixels(picture, file), 0) << "the built-in picture is not the icon file";
        al_destroy_bitmap(file);
    }
}

TEST(WindowIcon, AnUndecodablePictureLeavesNoIconAndOneLine) {
    static const unsigned char garbage[] = "this is not a picture at all, only some bytes";
    const EmbeddedFile good = WINDOW_ICON_PICTURES[0];
    struct Case {
        const char* what;
        std::vector<EmbeddedFile> pictures;
        const char* named; // what the line must name
    };
    const std::vector<Case> cases{
        {"garbage after a good picture",
         {good, {"garbage.png", garbage, sizeof garbage}},
         "garbage.png"},
        {"a picture of no bytes", {{"empty.png", garbage, 0}}, "empty.png"},
        {"a picture without bytes after two good ones",
         {good, good, {"null.png", nullptr, 10}},
         "null.png"},
        {"more pictures than a window icon takes",
         std::vector<EmbeddedFile>(WindowIcon::MAX_PICTURES + 1, good), "too many pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        int count = -1;
        {
            WindowIcon icon(c.pictures.data(), static_cast<int>(c.pictures.size()));
            count = icon.count();
            icon.setOn(nullptr); // no pictures, no display: nothing happens
        }
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count, 0);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("window icon"), std::string::npos) << err;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
    }
}

} // namespace
