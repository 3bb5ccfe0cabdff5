// Reading one picture file, and making a texture of it.
#include "loading/PictureFile.h"

#include <allegro5/allegro.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Every picture is kept in the layout that Allegro's PNG reader writes and that OpenGL takes as
// it is (bytes R, G, B, A). In Allegro's default layout, the reader's rows are shuffled into it
// pixel by pixel, and shuffled back again when the picture goes to the graphics card: reading
// and converting the intro's pictures cost three times as long. What is drawn is the same.
constexpr int PICTURE_FORMAT = ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE;

// Whether a PNG or JPEG file ends the way a complete one does: with the PNG end chunk, or with
// the JPEG end-of-image marker. Allegro's JPEG reader runs past the end of its buffer on a file
// cut short, and its PNG reader leaks what it had read; a cut file is not handed to them.
bool endsLikeCompletePicture(const char* fileName) {
    static const unsigned char PNG_END[] = {'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    static const unsigned char JPEG_END[] = {0xFF, 0xD9};
    std::string name = fileName;
    auto endsWith = [&](const char* suffix) {
        std::string s = suffix;
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    const unsigned char* want = nullptr;
    long length = 0;
    if (endsWith(".png")) {
        want = PNG_END;
        length = sizeof PNG_END;
    } else if (endsWith(".jpg")) {
        want = JPEG_END;
        length = sizeof JPEG_END;
    } else {
        return true;
    }
    std::FILE* file = std::fopen(fileName, "rb");
    if (!file) return false;
    unsigned char tail[8] = {};
    bool complete = std::fseek(file, -length, SEEK_END) == 0 &&
                    std::fread(tail, 1, length, file) == static_cast<size_t>(length) &&
                    std::memcmp(tail, want, length) == 0;
    std::fclose(file);
    return complete;
}

} // namespace

ALLEGRO_BITMAP* decodePicture(const char* fileName, int flags) {
    if (!endsLikeCompletePicture(fileName)) return nullptr;
    ALLEGRO_STATE state;
    al_store_state(&state, ALLEGRO_STATE_NEW_BITMAP_PARAMETERS);
    al_set_new_bitmap_flags(flags);
    al_set_new_bitmap_format(PICTURE_FORMAT);
    ALLEGRO_BITMAP* bitmap = al_load_bitmap(fileName);
    al_restore_state(&state);
    return bitmap;
}

int memoryOnly(int flags) {
    return (flags & ~(ALLEGRO_VIDEO_BITMAP | ALLEGRO_CONVERT_BITMAP)) | ALLEGRO_MEMORY_BITMAP;
}

void convertForWindow(ALLEGRO_BITMAP* bitmap) {
    ALLEGRO_STATE state;
    al_store_state(&state, ALLEGRO_STATE_NEW_BITMAP_PARAMETERS);
    al_set_new_bitmap_format(al_get_bitmap_format(bitmap));
    al_convert_bitmap(bitmap);
    // A display that has no textures in the picture's layout (Direct3D has none in R, G, B, A
    // byte order) leaves it in memory, where every draw of it would be done by the processor:
    // then it gets the layout the display likes best.
    if (al_get_bitmap_flags(bitmap) & ALLEGRO_MEMORY_BITMAP) {
        al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ANY_WITH_ALPHA);
        al_convert_bitmap(bitmap);
    }
    al_restore_state(&state);
}
