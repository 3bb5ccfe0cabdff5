// The window icon: decoding the built-in pictures and handing them to the display.
#include "app/WindowIcon.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_memfile.h>

#include <cstdio>

namespace {

// Decodes one PNG held in memory into a memory bitmap, or null. Memory bitmaps, because the
// display reads every pixel back to build the window property; straight (not premultiplied)
// alpha, because that property wants the picture's own colours.
ALLEGRO_BITMAP* decodePicture(const EmbeddedFile& picture) {
    if (picture.bytes == nullptr || picture.size == 0) return nullptr;
    ALLEGRO_FILE* file = al_open_memfile(const_cast<unsigned char*>(picture.bytes),
                                         static_cast<int64_t>(picture.size), "r");
    if (file == nullptr) return nullptr;
    int oldFlags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* bitmap = al_load_bitmap_flags_f(file, ".png", ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    al_set_new_bitmap_flags(oldFlags);
    al_fclose(file);
    return bitmap;
}

} // namespace

WindowIcon::WindowIcon(const EmbeddedFile* pictures, int count) {
    const char* failed = count > MAX_PICTURES ? "too many pictures" : nullptr;
    for (int i = 0; failed == nullptr && i < count; ++i) {
        pictures_[i] = decodePicture(pictures[i]);
        if (pictures_[i] == nullptr) failed = pictures[i].name;
        count_ = i + 1;
    }
    if (failed != nullptr) {
        std::fprintf(stderr,
                     "frontline: cannot decode the window icon (%s); the window keeps the "
                     "default icon\n",
                     failed);
        for (int i = 0; i < count_; ++i) {
            if (pictures_[i] != nullptr) al_destroy_bitmap(pictures_[i]);
            pictures_[i] = nullptr;
        }
        count_ = 0;
    }
}

WindowIcon::~WindowIcon() {
    for (int i = 0; i < count_; ++i)
        al_destroy_bitmap(pictures_[i]);
}

void WindowIcon::setOn(ALLEGRO_DISPLAY* display) const {
    if (display == nullptr || count_ == 0) return;
    al_set_display_icons(display, count_, const_cast<ALLEGRO_BITMAP**>(pictures_));
}
