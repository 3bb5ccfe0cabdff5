// Pictures read ahead on a second thread (preloadPictures) reach the loadBitmapAsset that asks
// for them with the very pixels a plain read gives, and a file that cannot be used is named by
// that call, in the order the calls come, never by the thread that read ahead; where the thread
// cannot start, every call reads its own picture and nothing else changes. (Without a window,
// the pictures meant for after the window are read again the plain way.)
#include "loading/AssetLoad.h"
#include "tests/support/Pictures.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#ifndef FRONTLINE_ASSET_DIR
#define FRONTLINE_ASSET_DIR "."
#endif

namespace {

namespace fs = std::filesystem;

class PictureReadAheadTest : public testing::Test {
  protected:
    // A folder of this test's own, so that every file name is new to the once-per-name report.
    fs::path dir =
        fs::temp_directory_path() / ("read-ahead-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // A copy of a shipped picture under a name of this test.
    std::string good(const char* asset, const char* name) {
        fs::copy_file(fs::path(FRONTLINE_ASSET_DIR) / asset, dir / name);
        return (dir / name).string();
    }
    // The first half of a shipped picture: cut short.
    std::string cut(const char* asset, const char* name) {
        std::ifstream in(fs::path(FRONTLINE_ASSET_DIR) / asset, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(dir / name, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        return (dir / name).string();
    }
    std::string absent(const char* name) { return (dir / name).string(); }
};

// Allegro's memory, watched from the watcher's making to its end: the blocks that Allegro
// allocates meanwhile, on any thread (the read-ahead's too), and has not freed yet. Allegro's own
// shutdown at exit frees every bitmap still alive, so a leak check at exit would never see a
// forgotten one; this sees it while the test runs.
class AllegroBlocksWatch {
  public:
    AllegroBlocksWatch() {
        static ALLEGRO_MEMORY_INTERFACE counting = {
            [](size_t n, int, const char*, const char*) { return note(std::malloc(n)); },
            [](void* block, int, const char*, const char*) {
                forget(block);
                std::free(block);
            },
            [](void* block, size_t n, int, const char*, const char*) {
                forget(block);
                return note(std::realloc(block, n));
            },
            [](size_t count, size_t n, int, const char*, const char*) {
                return note(std::calloc(count, n));
            }};
        al_set_memory_interface(&counting);
    }
    ~AllegroBlocksWatch() { al_set_memory_interface(nullptr); }
    size_t alive() const {
        std::lock_guard lock(mutex);
        return blocks.size();
    }

  private:
    static void* note(void* block) {
        std::lock_guard lock(mutex);
        if (block) blocks.insert(block);
        return block;
    }
    static void forget(void* block) {
        std::lock_guard lock(mutex);
        blocks.erase(block);
    }
    static inline std::mutex mutex;
    static inline std::set<void*> blocks;
};

TEST_F(PictureReadAheadTest, TakersGetThePlainPixelsAndNameTheBadFilesInTheirOwnOrder) {
    const std::string frame = good("ed0005.png", "frame.png");
    const std::string title = good("img_inicial.png", "title.png");
    const std::string field = good("img_fundo.jpg", "field.jpg");
    const std::string halfFrame = cut("ed0003.png", "half.png");
    const std::string noFrame = absent("none.png");
    const std::string halfTitle = cut("img_ganhou.png", "half-title.png");
    // Queued in one order, asked for in another (and the last one before the thread can have
    // come to it), so a report made while reading ahead would come in the queue's order.
    const std::array<const char*, 4> before = {frame.c_str(), halfFrame.c_str(), noFrame.c_str(),
                                               field.c_str()};
    const std::array<const char*, 2> after = {halfTitle.c_str(), title.c_str()};
    const int reportedBefore = unusableAssetCount();

    testing::internal::CaptureStderr();
    preloadPictures(before, after);
    Bitmap fromField(loadBitmapAsset(field.c_str()));
    Bitmap fromNoFrame(loadBitmapAsset(noFrame.c_str()));
    Bitmap fromTitle(loadBitmapAsset(title.c_str()));
    Bitmap fromHalfTitle(loadBitmapAsset(halfTitle.c_str()));
    Bitmap fromHalfFrame(loadBitmapAsset(halfFrame.c_str()));
    Bitmap fromFrame(loadBitmapAsset(frame.c_str()));
    const std::string err = testing::internal::GetCapturedStderr();

    for (auto [taken, path] :
         {std::pair{fromField.get(), field}, {fromTitle.get(), title}, {fromFrame.get(), frame}}) {
        SCOPED_TRACE(path);
        ASSERT_NE(taken, nullptr);
        Bitmap plain(al_load_bitmap(path.c_str()));
        ASSERT_NE(plain, nullptr);
        EXPECT_TRUE(samePixels(taken, plain.get()));
    }
    EXPECT_EQ(fromNoFrame, nullptr);
    EXPECT_EQ(fromHalfTitle, nullptr);
    EXPECT_EQ(fromHalfFrame, nullptr);
    EXPECT_EQ(unusableAssetCount(), reportedBefore + 3);

    // One line each, in the order of the calls.
    std::vector<size_t> at;
    for (const std::string& name : {noFrame, halfTitle, halfFrame}) {
        const std::string line = "data file \"" + name + "\" is ";
        at.push_back(err.find(line));
        ASSERT_NE(at.back(), std::string::npos) << name << " not named in:\n" << err;
        EXPECT_EQ(err.find(line, at.back() + 1), std::string::npos) << name << " named twice";
    }
    EXPECT_TRUE(at[0] < at[1] && at[1] < at[2]) << err;
    EXPECT_NE(err.find("\"" + noFrame + "\" is missing"), std::string::npos) << err;
}

// A batch that nobody takes is freed when the next one starts, and a name not in the batch is
// read the plain way.
TEST_F(PictureReadAheadTest, UntakenPicturesAreFreedAndOtherNamesReadPlainly) {
    const std::string frame = good("ed0001.png", "frame.png");
    const std::string other = good("ed0002.png", "other.png");
    const std::array<const char*, 1> batch = {frame.c_str()};
    preloadPictures({}, {}); // no earlier batch's thread is left to allocate during the watch
    {
        const AllegroBlocksWatch watch;
        preloadPictures(batch, {});
        preloadPictures({}, batch);
        {
            Bitmap notQueued(loadBitmapAsset(other.c_str()));
            ASSERT_NE(notQueued, nullptr);
            Bitmap plain(al_load_bitmap(other.c_str()));
            EXPECT_TRUE(samePixels(notQueued.get(), plain.get()));
        }
        preloadPictures({}, {});
        EXPECT_EQ(watch.alive(), 0u) << "blocks of Allegro's left after two batches nobody took";
    }
}

// A picture wanted for later stays a plain memory bitmap, whether the batch read it or it is
// read now, so that the window's creation leaves it alone and its owner makes a texture of it
// when it is first drawn. A picture asked for the plain way before the window opens still
// carries the flag that has the window's creation convert it.
TEST_F(PictureReadAheadTest, PicturesForLaterStayPlainMemoryBitmaps) {
    const std::string field = good("img_fundo.jpg", "field.jpg");
    const std::string frame = good("ed0004.png", "frame.png");
    const std::string title = good("img_inicial.png", "title.png");
    const std::string other = good("ed0006.png", "other.png");
    const std::array<const char*, 2> before = {field.c_str(), frame.c_str()};
    const std::array<const char*, 1> after = {title.c_str()};
    // The game's new-bitmap flags: Allegro's default, under which a window converts every
    // memory bitmap read before it.
    ALLEGRO_STATE state;
    al_store_state(&state, ALLEGRO_STATE_NEW_BITMAP_PARAMETERS);
    al_set_new_bitmap_flags(ALLEGRO_CONVERT_BITMAP);
    preloadPictures(before, after);
    Bitmap fromField(loadBitmapAssetForLater(field.c_str()));
    Bitmap fromTitle(loadBitmapAssetForLater(title.c_str()));
    Bitmap notQueued(loadBitmapAssetForLater(other.c_str()));
    Bitmap plainWay(loadBitmapAsset(frame.c_str()));
    preloadPictures({}, {});
    al_restore_state(&state);

    for (auto [taken, path] :
         {std::pair{fromField.get(), field}, {fromTitle.get(), title}, {notQueued.get(), other}}) {
        SCOPED_TRACE(path);
        ASSERT_NE(taken, nullptr);
        const int flags = al_get_bitmap_flags(taken);
        EXPECT_TRUE(flags & ALLEGRO_MEMORY_BITMAP);
        EXPECT_FALSE(flags & ALLEGRO_CONVERT_BITMAP) << "the window's creation would convert it";
        Bitmap plain(al_load_bitmap(path.c_str()));
        EXPECT_TRUE(samePixels(taken, plain.get()));
        readyForWindow(taken); // no window: stays as it is
        EXPECT_EQ(al_get_bitmap_flags(taken), flags);
    }
    ASSERT_NE(plainWay, nullptr);
    EXPECT_TRUE(al_get_bitmap_flags(plainWay.get()) & ALLEGRO_CONVERT_BITMAP);
    readyForWindow(nullptr);
}

// A system at its thread limit: the read-ahead's thread cannot start. Each picture is then read
// by the call that asks for it, with the pixels of a plain read and in the flags that call
// wants, and the only lines on standard error are those naming unusable files, in the calls'
// order: nothing is said of the thread.
TEST_F(PictureReadAheadTest, WithoutASecondThreadEachCallReadsItsOwnPicture) {
    static int threadStarts = 0;
    threadStarts = 0;
    auto refuse = [](std::function<void()>) -> std::thread {
        ++threadStarts;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    const std::string field = good("img_fundo.jpg", "field.jpg");
    const std::string frame = good("ed0007.png", "frame.png");
    const std::string title = good("img_inicial.png", "title.png");
    const std::string noFrame = absent("none.png");
    const std::string halfTitle = cut("img_perdeu.png", "half-title.png");
    const std::array<const char*, 3> before = {field.c_str(), frame.c_str(), noFrame.c_str()};
    const std::array<const char*, 2> after = {halfTitle.c_str(), title.c_str()};
    ALLEGRO_STATE state;
    al_store_state(&state, ALLEGRO_STATE_NEW_BITMAP_PARAMETERS);
    al_set_new_bitmap_flags(ALLEGRO_CONVERT_BITMAP);

    testing::internal::CaptureStderr();
    preloadPictures(before, after, refuse);
    Bitmap fromHalfTitle(loadBitmapAsset(halfTitle.c_str()));
    Bitmap fromField(loadBitmapAssetForLater(field.c_str()));
    Bitmap fromNoFrame(loadBitmapAsset(noFrame.c_str()));
    Bitmap fromFrame(loadBitmapAsset(frame.c_str()));
    Bitmap fromTitle(loadBitmapAssetForLater(title.c_str()));
    const std::string err = testing::internal::GetCapturedStderr();
    preloadPictures({}, {});
    al_restore_state(&state);

    EXPECT_EQ(threadStarts, 1);
    for (auto [taken, path, forLater] : {std::tuple{fromField.get(), field, true},
                                         {fromFrame.get(), frame, false},
                                         {fromTitle.get(), title, true}}) {
        SCOPED_TRACE(path);
        ASSERT_NE(taken, nullptr);
        Bitmap plain(al_load_bitmap(path.c_str()));
        EXPECT_TRUE(samePixels(taken, plain.get()));
        // Wanted for later: a plain memory bitmap; wanted now, before the window: converted by
        // the window's creation.
        EXPECT_EQ((al_get_bitmap_flags(taken) & ALLEGRO_CONVERT_BITMAP) == 0, forLater);
    }
    EXPECT_EQ(fromNoFrame, nullptr);
    EXPECT_EQ(fromHalfTitle, nullptr);
    const std::string halfLine = "data file \"" + halfTitle + "\" is damaged or unreadable";
    const std::string noLine = "data file \"" + noFrame + "\" is missing";
    const size_t half = err.find(halfLine), none = err.find(noLine);
    ASSERT_NE(half, std::string::npos) << err;
    ASSERT_NE(none, std::string::npos) << err;
    EXPECT_LT(half, none) << "named out of the calls' order:\n" << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << "more than the two names:\n" << err;
}

} // namespace
