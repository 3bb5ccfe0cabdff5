// Asset loading with a one-line report per unusable file.
#include "loading/AssetLoad.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_ttf.h>

#include <cstdio>
#include <cstring>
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

namespace {

ALLEGRO_BITMAP* loadPicture(const char* fileName) {
    // Loaded as a memory bitmap that becomes a video bitmap when the window opens.
    if (al_get_current_display() == nullptr) return al_load_bitmap(fileName);
    // Allegro's PNG loader leaves a damaged file's half-read bitmap locked and never frees it.
    // Were that a video bitmap, al_destroy_display would try for ever to convert it to a memory
    // bitmap and the game would hang on quit. So read into memory, where an abandoned bitmap
    // harms nothing, and only then make a video bitmap of a good picture.
    const int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags((flags & ~(ALLEGRO_VIDEO_BITMAP | ALLEGRO_CONVERT_BITMAP)) |
                            ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* bitmap = al_load_bitmap(fileName);
    al_set_new_bitmap_flags(flags);
    if (bitmap) al_convert_bitmap(bitmap);
    return bitmap;
}

} // namespace

ALLEGRO_BITMAP* loadBitmapAsset(const char* fileName) {
    // Without Allegro (the rules' unit tests) there is nothing to load and nothing to report.
    if (!al_is_system_installed()) return nullptr;
    ALLEGRO_BITMAP* bitmap = endsLikeCompletePicture(fileName) ? loadPicture(fileName) : nullptr;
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
