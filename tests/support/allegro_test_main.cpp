// main() of the rendering tests: Allegro and its picture and font add-ons are started once,
// without a display; tests draw into memory bitmaps and read the pixels back.
#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>

// Read by LeakSanitizer in the sanitizer build. Allegro 5.2.8's audio never frees the thread
// record of the voice that the default mixer plays through (created by al_reserve_samples when a
// sound device works, as with ALSOFT_DRIVERS=null); that leak is the library's, not the game's.
// Debian's Allegro has no frame pointers, so the leak's stack ends at al_create_thread.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:al_create_thread\n";
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!al_init() || !al_init_image_addon() || !al_init_font_addon() || !al_init_ttf_addon()) {
        std::fprintf(stderr, "render tests: cannot start Allegro\n");
        return 1;
    }
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    return RUN_ALL_TESTS();
}
