// The start-up's pictures, read on a second thread while the first starts the sound device and
// opens the window, so that the window's first frame need not wait for them all on one core.
//
// One job: read a batch of named pictures, in order, as plain memory bitmaps, and hand each to
// the one caller that takes it by name. It reports nothing: an unusable file comes out as a
// null picture, and the caller names it in its own order, as if it had read it itself.
//
// Ownership: a picture belongs to the batch until it is taken; from then on to its taker. The
// batch frees the pictures that nobody took when the next batch starts and when it is
// destroyed.
//
// The end of the thread: it ends once it has read the whole batch; the next start and the
// destructor wait for it. The object must be destroyed while Allegro is still installed (made
// after al_install_system, a static is destroyed before Allegro's own shutdown at exit).
//
// No second thread is no error: where the thread cannot start (a system at its thread limit),
// or where there are no threads (the browser), the batch stays empty and every caller reads its
// picture itself, just as without a read-ahead.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

struct ALLEGRO_BITMAP;

class PictureReadAhead {
  public:
    // Starts the batch's thread; throws std::system_error when it cannot, as std::thread does.
    // Tests give one that always throws.
    using ThreadStart = std::thread (*)(std::function<void()> work);
    static std::thread startThread(std::function<void()> work);

    PictureReadAhead() = default;
    PictureReadAhead(const PictureReadAhead&) = delete;
    PictureReadAhead& operator=(const PictureReadAhead&) = delete;
    ~PictureReadAhead();

    // Frees what is left of the previous batch, then starts reading `names` with new-bitmap
    // `flags` (made a plain memory bitmap's: the window's creation never converts a picture
    // that is still being read). Allegro's system and image add-on must have started.
    void start(std::span<const char* const> names, int flags,
               ThreadStart threadStart = startThread);
    // Whether `fileName` is waiting in the batch, not yet taken; if so, hands it over in
    // `bitmap` (null if it was unusable): read here and now if the thread has not come to it
    // yet, else once the thread has read it.
    bool take(const char* fileName, ALLEGRO_BITMAP*& bitmap);

  private:
    struct Entry {
        std::string name; // fixed once the thread runs, as is `flags`
        int flags;
        bool started; // being read, by the thread or by its taker
        ALLEGRO_BITMAP* bitmap;
        bool read; // and put in `bitmap`, unless its taker read it itself
        bool taken;
    };

    void readAll();
    // Waits for the thread and frees the pictures nobody took.
    void finish();

    std::mutex mutex;
    std::condition_variable readOne;
    std::vector<Entry> entries; // changed only by `start` and `finish`, with no thread running
    std::thread worker;
};
