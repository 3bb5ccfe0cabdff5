// The loading's decisions, one table each: which picture files are handed to Allegro's readers
// (only those that end like a complete PNG or JPEG), when a music stream is asked of Allegro
// (only with sound installed), and what becomes of a picture by the way it is asked for (read
// ahead or not, wanted now or for later, before the window or in it): how often it is decoded
// and whether it becomes a texture, stays a plain memory bitmap, or waits for the window's
// creation to convert it.
//
// Each is watched through Allegro's own registries, so the loading code is the game's as it is:
// the files Allegro opens through the thread's file interface, and a picture and a music loader
// of the test's own for file endings of its own, which count the files they are asked for.
//
// The rows in a window need a display: they run when FRONTLINE_TEST_WINDOW is set, as
// tests/desktop/loading_decisions_test.sh does under Xvfb, and are skipped otherwise.
#include "loading/AssetLoad.h"
#include "loading/PictureFile.h"
#include "tests/support/Pictures.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

namespace {

namespace fs = std::filesystem;

// How often a loader of the test's own was asked for each file name, on any thread (the
// read-ahead's too).
class AskedCount {
  public:
    void note(const char* name) {
        std::lock_guard lock(mutex);
        ++counts[name];
    }
    int of(const std::string& name) {
        std::lock_guard lock(mutex);
        return counts[name];
    }

  private:
    std::mutex mutex;
    std::map<std::string, int> counts;
};

// ---- Which files reach Allegro's picture readers ------------------------------------------

// The files Allegro opens on this thread while it lives: its picture readers open a file
// through the thread's file interface, here the standard one with its opening counted.
class AllegroOpens {
  public:
    AllegroOpens() {
        al_store_state(&state, ALLEGRO_STATE_NEW_FILE_INTERFACE);
        standard = al_get_new_file_interface();
        counting = *standard;
        counting.fi_fopen = [](const char* path, const char* mode) -> void* {
            ++opened;
            return standard->fi_fopen(path, mode);
        };
        opened = 0;
        al_set_new_file_interface(&counting);
    }
    ~AllegroOpens() { al_restore_state(&state); }
    int count() const { return opened; }

  private:
    ALLEGRO_STATE state;
    ALLEGRO_FILE_INTERFACE counting;
    static inline const ALLEGRO_FILE_INTERFACE* standard = nullptr;
    static inline int opened = 0;
};

struct FileEnd {
    const char* name;
    const char* asset; // a shipped picture, whose first bytes make the file
    size_t (*kept)(size_t size);
    bool whole; // ends as a complete file of its kind does
};

void PrintTo(const FileEnd& c, std::ostream* out) {
    *out << c.name;
}

const FileEnd FILE_ENDS[] = {
    {"WholePng", "img_curto1.png", [](size_t n) { return n; }, true},
    // Its last bytes can be read, but are not the end chunk.
    {"PngWithoutItsLastByte", "img_curto1.png", [](size_t n) { return n - 1; }, false},
    // Cut where a chunk ends: every chunk left is whole, the end chunk missing.
    {"PngWithoutItsEndChunk", "img_curto1.png", [](size_t n) { return n - 12; }, false},
    {"PngCutInHalf", "img_curto1.png", [](size_t n) { return n / 2; }, false},
    {"PngShorterThanItsEndChunk", "img_curto1.png", [](size_t) { return size_t{4}; }, false},
    {"WholeJpeg", "img_fundo.jpg", [](size_t n) { return n; }, true},
    {"JpegWithoutItsLastByte", "img_fundo.jpg", [](size_t n) { return n - 1; }, false},
};

class PictureFileEndTest : public testing::TestWithParam<FileEnd> {
  protected:
    fs::path dir = fs::temp_directory_path() /
                   ("frontline-file-end-" + std::to_string(getpid()) + "-" + GetParam().name);
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(PictureFileEndTest, OnlyCompleteLookingFilesReachAllegrosReaders) {
    const FileEnd& c = GetParam();
    std::ifstream in(fs::path(FRONTLINE_ASSET_DIR) / c.asset, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(bytes.empty()) << c.asset;
    const fs::path file = dir / (std::string(c.name) + fs::path(c.asset).extension().string());
    std::ofstream(file, std::ios::binary) << bytes.substr(0, c.kept(bytes.size()));

    int opened;
    Bitmap picture;
    {
        const AllegroOpens opens;
        picture.reset(decodePicture(file.string().c_str(), ALLEGRO_MEMORY_BITMAP));
        opened = opens.count();
    }
    if (c.whole) {
        EXPECT_GT(opened, 0) << "a complete file never reached Allegro's reader";
        EXPECT_NE(picture, nullptr);
    } else {
        EXPECT_EQ(opened, 0) << "a file that does not end like a complete one was handed to "
                                "Allegro's reader (opened "
                             << opened << " times)";
        EXPECT_EQ(picture, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PictureFileEndTest, testing::ValuesIn(FILE_ENDS),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- When a music stream is asked of Allegro ----------------------------------------------

AskedCount musicAsked;

struct Sound {
    const char* name;
    bool installed;
    int asked;    // times Allegro's stream loader is asked for the file
    int reported; // lines naming it as unusable (the test's loader gives no stream)
};

void PrintTo(const Sound& c, std::ostream* out) {
    *out << c.name;
}

const Sound SOUNDS[] = {
    // Nothing to stream to: no stream, and nothing wrong with the file to say.
    {"SoundNotInstalled", false, 0, 0},
    {"SoundInstalled", true, 1, 1},
};

// Sound installed or not for the row, as it was again afterwards (a Stage of another test of
// this process may have installed it).
class MusicStreamTest : public testing::TestWithParam<Sound> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(al_register_audio_stream_loader(
            ".flmusic", [](const char* name, size_t, unsigned int) -> ALLEGRO_AUDIO_STREAM* {
                musicAsked.note(name);
                return nullptr;
            }));
        if (!GetParam().installed && wasInstalled) al_uninstall_audio();
        if (GetParam().installed && !wasInstalled && !al_install_audio())
            GTEST_SKIP() << "no sound device here (ALSOFT_DRIVERS=null gives one)";
        ASSERT_EQ(al_is_audio_installed(), GetParam().installed);
    }
    void TearDown() override {
        if (al_is_audio_installed() == wasInstalled) return;
        if (wasInstalled)
            al_install_audio();
        else
            al_uninstall_audio();
    }

    const bool wasInstalled = al_is_audio_installed();
};

TEST_P(MusicStreamTest, AskedOfAllegroOnlyWithSound) {
    const Sound& c = GetParam();
    const std::string file = std::string("music-") + c.name + ".flmusic";
    const int reportedBefore = unusableAssetCount();

    testing::internal::CaptureStderr();
    ALLEGRO_AUDIO_STREAM* stream = loadAudioStreamAsset(file.c_str(), 4, 2048);
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(musicAsked.of(file), c.asked) << "times the stream was asked of Allegro";
    EXPECT_EQ(unusableAssetCount() - reportedBefore, c.reported) << err;
}

INSTANTIATE_TEST_SUITE_P(Sounds, MusicStreamTest, testing::ValuesIn(SOUNDS),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- What becomes of a picture by the way it is asked for ---------------------------------

AskedCount picturesDecoded;

// What the picture is once loaded.
enum class Becomes {
    Texture,             // a video bitmap of the window
    ForLater,            // a plain memory bitmap: no window's creation converts it
    ForWindowsCreation,  // a memory bitmap that the window's creation converts
};

struct PictureUse {
    const char* name;
    bool readAhead;
    bool forLater;
    bool window;
    int decodes;
    Becomes becomes;
};

void PrintTo(const PictureUse& c, std::ostream* out) {
    *out << c.name;
}

const PictureUse PICTURE_USES[] = {
    // Read ahead, and taken as it was read.
    {"ReadAheadForLaterBeforeTheWindow", true, true, false, 1, Becomes::ForLater},
    {"ReadAheadForLaterInTheWindow", true, true, true, 1, Becomes::ForLater},
    {"ReadAheadNowInTheWindow", true, false, true, 1, Becomes::Texture},
    // Read ahead as a plain memory bitmap, but wanted as one the window's creation converts: the
    // one picture read twice.
    {"ReadAheadNowBeforeTheWindow", true, false, false, 2, Becomes::ForWindowsCreation},
    // Not read ahead.
    {"ForLaterBeforeTheWindow", false, true, false, 1, Becomes::ForLater},
    {"ForLaterInTheWindow", false, true, true, 1, Becomes::ForLater},
    {"NowBeforeTheWindow", false, false, false, 1, Becomes::ForWindowsCreation},
    {"NowInTheWindow", false, false, true, 1, Becomes::Texture},
};

class PictureUseTest : public testing::TestWithParam<PictureUse> {
  protected:
    // A picture loader for the test's own file ending: it reads no file and makes a small
    // picture with the asking thread's new-bitmap settings, as Allegro's readers do.
    static void SetUpTestSuite() {
        al_register_bitmap_loader(".flpicture", [](const char* name, int) {
            picturesDecoded.note(name);
            return al_create_bitmap(2, 2);
        });
    }
    void SetUp() override {
        al_store_state(&state,
                       ALLEGRO_STATE_NEW_DISPLAY_PARAMETERS | ALLEGRO_STATE_NEW_BITMAP_PARAMETERS);
        if (GetParam().window && std::getenv("FRONTLINE_TEST_WINDOW") == nullptr)
            GTEST_SKIP() << "needs a window: run with FRONTLINE_TEST_WINDOW=1 on a display";
        // The game's new-bitmap flags: Allegro's default, under which a window converts every
        // memory bitmap read before it.
        al_set_new_bitmap_flags(ALLEGRO_CONVERT_BITMAP);
    }
    void TearDown() override {
        if (display) al_destroy_display(display);
        al_restore_state(&state);
    }

    ALLEGRO_STATE state;
    ALLEGRO_DISPLAY* display = nullptr;
};

TEST_P(PictureUseTest, DecodedAndConvertedAsAskedFor) {
    const PictureUse& c = GetParam();
    const std::string file = std::string("picture-") + c.name + ".flpicture";
    const std::array<const char*, 1> batch = {file.c_str()};
    // The game's order: the read-ahead starts, then the window opens, then pictures are asked for.
    if (c.readAhead) preloadPictures(batch, {});
    if (c.window) {
        display = al_create_display(16, 16);
        ASSERT_NE(display, nullptr) << "cannot open a window";
    }
    Bitmap picture(c.forLater ? loadBitmapAssetForLater(file.c_str())
                              : loadBitmapAsset(file.c_str()));
    preloadPictures({}, {}); // the batch's thread has ended: every decode is counted

    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picturesDecoded.of(file), c.decodes) << "times the picture was decoded";
    const int flags = al_get_bitmap_flags(picture.get());
    switch (c.becomes) {
    case Becomes::Texture:
        EXPECT_FALSE(flags & ALLEGRO_MEMORY_BITMAP) << "not a texture of the window";
        break;
    case Becomes::ForLater:
        EXPECT_TRUE(flags & ALLEGRO_MEMORY_BITMAP) << "made a texture though meant for later";
        EXPECT_FALSE(flags & ALLEGRO_CONVERT_BITMAP) << "the window's creation would convert it";
        break;
    case Becomes::ForWindowsCreation:
        EXPECT_TRUE(flags & ALLEGRO_MEMORY_BITMAP);
        EXPECT_TRUE(flags & ALLEGRO_CONVERT_BITMAP) << "the window's creation would not convert it";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Uses, PictureUseTest, testing::ValuesIn(PICTURE_USES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
