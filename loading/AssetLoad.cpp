// Asset loading with a one-line report per unusable file.
#include "loading/AssetLoad.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_ttf.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <system_error>
#include <thread>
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

// A build without threads (the browser's) reads every picture when it is asked for.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool CAN_READ_AHEAD = false;
#else
constexpr bool CAN_READ_AHEAD = true;
#endif

// Every picture is kept in the layout that Allegro's PNG reader writes and that OpenGL takes as
// it is (bytes R, G, B, A). In Allegro's default layout, the reader's rows are shuffled into it
// pixel by pixel, and shuffled back again when the picture goes to the graphics card: reading
// and converting the intro's pictures cost three times as long. What is drawn is the same.
constexpr int PICTURE_FORMAT = ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE;

// Reads a complete-looking picture file with the given new-bitmap flags (the calling thread's
// new-bitmap settings are left as they were); null for anything unusable.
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

// Makes a video bitmap of a picture read into memory, for the window that is open.
void convertForWindow(ALLEGRO_BITMAP* bitmap) {
    ALLEGRO_STATE state;
    al_store_state(&state, ALLEGRO_STATE_NEW_BITMAP_PARAMETERS);
    al_set_new_bitmap_format(al_get_bitmap_format(bitmap));
    al_convert_bitmap(bitmap);
    al_restore_state(&state);
}

// The new-bitmap flags for a plain memory bitmap, nothing converting it behind our back.
int memoryOnly(int flags) {
    return (flags & ~(ALLEGRO_VIDEO_BITMAP | ALLEGRO_CONVERT_BITMAP)) | ALLEGRO_MEMORY_BITMAP;
}

// The pictures that preloadPictures reads on a thread of its own, and the hand-over of each to
// the loadBitmapAsset call that asks for it. Built after Allegro has started, so it is destroyed
// (the thread joined, the pictures nobody took freed) before Allegro's own shutdown at exit.
class PicturePreload {
  public:
    ~PicturePreload() { finish(); }

    void start(std::span<const char* const> beforeWindow,
               std::span<const char* const> afterWindow) {
        finish();
        // Plain memory bitmaps until they are taken, so that the window's creation never
        // converts a picture that is still being read, nor one that is wanted for later.
        const int flags = memoryOnly(al_get_new_bitmap_flags());
        for (const char* name : beforeWindow)
            entries.push_back({name, flags, true, false, nullptr, false, false});
        for (const char* name : afterWindow)
            entries.push_back({name, flags, false, false, nullptr, false, false});
        worker = std::thread([this] { readAll(); });
    }

    // Whether `fileName` is waiting in the batch; if so, hands it over (null if it was unusable). If the thread has not come to it
    // yet, it is read here and now; if the thread is reading it, this thread reads the batch's
    // last pictures of the same kind meanwhile, so that both cores work until it is done.
    bool take(const char* fileName, ALLEGRO_BITMAP*& bitmap) {
        std::unique_lock lock(mutex);
        for (Entry& entry : entries) {
            if (entry.taken || entry.name != fileName) continue;
            entry.taken = true;
            if (!entry.started) {
                entry.started = true;
                lock.unlock();
                bitmap = decodePicture(entry.name.c_str(), entry.flags);
                return true;
            }
            while (!entry.read) {
                Entry* spare = lastWaiting(entry.beforeWindow);
                if (spare == nullptr) {
                    readOne.wait(lock, [&] { return entry.read; });
                    break;
                }
                spare->started = true;
                lock.unlock();
                ALLEGRO_BITMAP* read = decodePicture(spare->name.c_str(), spare->flags);
                lock.lock();
                spare->bitmap = read;
                spare->read = true;
            }
            bitmap = entry.bitmap;
            return true;
        }
        return false;
    }

  private:
    struct Entry {
        std::string name; // fixed once the thread runs, as are `flags` and `beforeWindow`
        int flags;
        bool beforeWindow;
        bool started; // being read, by the thread or by a taker
        ALLEGRO_BITMAP* bitmap;
        bool read; // and put in `bitmap`, unless its taker read it itself
        bool taken;
    };

    // The last picture of the batch of this kind that nobody has begun to read, if any.
    Entry* lastWaiting(bool beforeWindow) {
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
            if (!entry->started && entry->beforeWindow == beforeWindow) return &*entry;
        return nullptr;
    }

    void readAll() {
        for (Entry& entry : entries) {
            {
                std::lock_guard lock(mutex);
                if (entry.started) continue;
                entry.started = true;
            }
            ALLEGRO_BITMAP* bitmap = decodePicture(entry.name.c_str(), entry.flags);
            {
                std::lock_guard lock(mutex);
                entry.bitmap = bitmap;
                entry.read = true;
            }
            readOne.notify_all();
        }
    }

    void finish() {
        if (worker.joinable()) worker.join();
        for (Entry& entry : entries)
            if (!entry.taken && entry.bitmap && al_is_system_installed())
                al_destroy_bitmap(entry.bitmap);
        entries.clear();
    }

    std::mutex mutex;
    std::condition_variable readOne;
    std::vector<Entry> entries; // changed only by `start` and `finish`, with no thread running
    std::thread worker;
};

PicturePreload* preload = nullptr; // set by the first preloadPictures

// `forLater`: the caller makes a texture of it itself (readyForWindow), when it needs one.
ALLEGRO_BITMAP* loadPicture(const char* fileName, bool forLater) {
    ALLEGRO_BITMAP* bitmap = nullptr;
    const bool preloaded = preload != nullptr && preload->take(fileName, bitmap);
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

void preloadPictures(std::span<const char* const> beforeWindow,
                     std::span<const char* const> afterWindow) {
    if (!CAN_READ_AHEAD || !al_is_system_installed() || !al_is_image_addon_initialized()) return;
    static PicturePreload batch;
    preload = &batch;
    batch.start(beforeWindow, afterWindow);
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
