// Pictures in the tests: a bitmap that destroys itself, a picture's pixels read back, and whether
// two pictures are the same pixel for pixel. Each picture is read back whole, locked once, so
// that a texture of a display is read as fast as a memory bitmap (a pixel at a time, every read
// of a texture would lock it anew).
#pragma once

#include <allegro5/allegro.h>

#include <cstring>
#include <memory>
#include <vector>

struct BitmapDeleter {
    void operator()(ALLEGRO_BITMAP* bitmap) const { al_destroy_bitmap(bitmap); }
};
using Bitmap = std::unique_ptr<ALLEGRO_BITMAP, BitmapDeleter>;

// The picture's pixels as bytes R, G, B, A, row after row from the top, whatever layout it keeps
// them in and wherever (memory or a texture); empty if it cannot be read.
inline std::vector<unsigned char> pixelBytes(ALLEGRO_BITMAP* bitmap) {
    const int w = al_get_bitmap_width(bitmap), h = al_get_bitmap_height(bitmap);
    ALLEGRO_LOCKED_REGION* lock =
        al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    if (lock == nullptr) return {};
    std::vector<unsigned char> pixels(4 * w * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels[4 * w * y], static_cast<const char*>(lock->data) + y * lock->pitch,
                    4 * w);
    al_unlock_bitmap(bitmap);
    return pixels;
}

// Whether two pictures have the same size and the same colour and alpha in every pixel.
inline bool samePixels(ALLEGRO_BITMAP* a, ALLEGRO_BITMAP* b) {
    if (al_get_bitmap_width(a) != al_get_bitmap_width(b) ||
        al_get_bitmap_height(a) != al_get_bitmap_height(b))
        return false;
    const std::vector<unsigned char> pixels = pixelBytes(a);
    return !pixels.empty() && pixels == pixelBytes(b);
}
