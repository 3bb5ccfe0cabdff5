// Loading the data files by name, with a one-line report per unusable file.
#include "loading/AssetLoad.h"

#include "loading/PictureFile.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_ttf.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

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

namespace {

PictureReadAhead* readAhead = nullptr; // set by the first preloadPictures

// `forLater`: the caller makes a texture of it itself (readyForWindow), when it needs one.
ALLEGRO_BITMAP* loadPicture(const char* fileName, bool forLater) {
    ALLEGRO_BITMAP* bitmap = nullptr;
    const bool preloaded = readAhead != nullptr && readAhead->take(fileName, bitmap);
    const bool windowOpen = al_get_current_display() != nullptr;
    if (preloaded && (forLater || windowOpen)) {
        if (bitmap && windowOpen && !forLater) convertForWindow(bitmap);
        return bitmap;
    }
    // Read ahead as a plain memory bitmap, but wanted as one that the window's creation
    // converts: read it again, the plain way.
    if (preloaded && bitmap) al_destroy_bitmap(bitmap);
    if (forLater) return decodePicture(fileName, memoryOnly(al_get_new_bitmap_flags()));
    // Before the window opens: a memory bitmap that becomes a video bitmap when it opens.
    if (!windowOpen) return decodePicture(fileName, al_get_new_bitmap_flags());
    // Allegro's PNG loader leaves a damaged file's half-read bitmap locked and never frees it.
    // Were that a video bitmap, al_destroy_display would try for ever to convert it to a memory
    // bitmap and the game would hang on quit. So read into memory, where an abandoned bitmap
    // harms nothing, and only then make a video bitmap of a good picture.
    bitmap = decodePicture(fileName, memoryOnly(al_get_new_bitmap_flags()));
    if (bitmap) convertForWindow(bitmap);
    return bitmap;
}

ALLEGRO_BITMAP* loadReportedPicture(const char* fileName, bool forLater) {
    // Without Allegro (the rules' unit tests) there is nothing to load and nothing to report.
    if (!al_is_system_installed()) return nullptr;
    ALLEGRO_BITMAP* bitmap = loadPicture(fileName, forLater);
    if (!bitmap) reportUnusableAsset(fileName);
    return bitmap;
}

} // namespace

void preloadPictures(std::span<const char* const> first, std::span<const char* const> then,
                     PictureReadAhead::ThreadStart threadStart) {
    if (!al_is_system_installed() || !al_is_image_addon_initialized()) return;
    // Made after Allegro has started, so it is destroyed before Allegro's own shutdown at exit.
    static PictureReadAhead batch;
    readAhead = &batch;
    std::vector<const char*> names(first.begin(), first.end());
    names.insert(names.end(), then.begin(), then.end());
    batch.start(names, al_get_new_bitmap_flags(), threadStart);
}

ALLEGRO_BITMAP* loadBitmapAsset(const char* fileName) {
    return loadReportedPicture(fileName, false);
}

ALLEGRO_BITMAP* loadBitmapAssetForLater(const char* fileName) {
    return loadReportedPicture(fileName, true);
}

void readyForWindow(ALLEGRO_BITMAP* bitmap) {
    if (bitmap == nullptr || al_get_current_display() == nullptr) return;
    if ((al_get_bitmap_flags(bitmap) & ALLEGRO_MEMORY_BITMAP) == 0) return;
    convertForWindow(bitmap);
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
