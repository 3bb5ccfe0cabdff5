// Asset loading with a one-line report per unusable file.
#include "app/AssetLoad.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_ttf.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace {

std::set<std::string>& reported() {
    static std::set<std::string> names;
    return names;
}

// Why a file could not be used, as far as the file system can tell.
const char* reasonFor(const char* fileName) {
    std::error_code ec;
    if (!std::filesystem::exists(fileName, ec)) return "missing";
    if (std::filesystem::is_directory(fileName, ec)) return "a folder, not a file";
    auto size = std::filesystem::file_size(fileName, ec);
    if (!ec && size == 0) return "empty";
    return "damaged or unreadable";
}

} // namespace

void reportUnusableAsset(const char* fileName) {
    if (!reported().insert(fileName).second) return;
    std::error_code ec;
    std::string folder = std::filesystem::current_path(ec).string();
    std::fprintf(stderr,
                 "frontline: data file \"%s\" is %s; the game reads its data files from the "
                 "working directory (%s) and goes on without it\n",
                 fileName, reasonFor(fileName), ec ? "?" : folder.c_str());
}

int unusableAssetCount() {
    return static_cast<int>(reported().size());
}

ALLEGRO_BITMAP* loadBitmapAsset(const char* fileName) {
    // Without Allegro (the rules' unit tests) there is nothing to load and nothing to report.
    if (!al_is_system_installed()) return nullptr;
    ALLEGRO_BITMAP* bitmap = nullptr;
    if (al_get_current_display() == nullptr) {
        // Loaded as a memory bitmap that becomes a video bitmap when the window opens.
        bitmap = al_load_bitmap(fileName);
    } else {
        // Allegro's PNG loader leaves a truncated file's half-read bitmap locked and never
        // frees it. Were that a video bitmap, al_destroy_display would try for ever to convert
        // it to a memory bitmap and the game would hang on quit. So read into memory, where an
        // abandoned bitmap harms nothing, and only then make a video bitmap of a good picture.
        const int flags = al_get_new_bitmap_flags();
        al_set_new_bitmap_flags((flags & ~(ALLEGRO_VIDEO_BITMAP | ALLEGRO_CONVERT_BITMAP)) |
                                ALLEGRO_MEMORY_BITMAP);
        bitmap = al_load_bitmap(fileName);
        al_set_new_bitmap_flags(flags);
        if (bitmap) al_convert_bitmap(bitmap);
    }
    if (!bitmap) reportUnusableAsset(fileName);
    return bitmap;
}

ALLEGRO_FONT* loadFontAsset(const char* fileName, int size) {
    if (!al_is_system_installed() || !al_is_font_addon_initialized()) return nullptr;
    // Without the TrueType add-on the font add-on hands back a useless font for a .ttf file,
    // so treat that as a failed load.
    ALLEGRO_FONT* font = al_is_ttf_addon_initialized() ? al_load_font(fileName, size, 0) : nullptr;
    if (!font) reportUnusableAsset(fileName);
    return font;
}

ALLEGRO_AUDIO_STREAM* loadAudioStreamAsset(const char* fileName, int bufferCount, int samples) {
    if (!al_is_system_installed() || !al_is_audio_installed()) return nullptr;
    ALLEGRO_AUDIO_STREAM* stream = al_load_audio_stream(fileName, bufferCount, samples);
    if (!stream) reportUnusableAsset(fileName);
    return stream;
}
