// The read-ahead may start its thread, wait for a picture it reads and for its end; a join of
// another thread is not the read-ahead's.
#include "loading/PictureReadAhead.h"

#include <mutex>

void PictureReadAhead::finish() {
    worker = std::thread([] {});
    std::mutex mutex;
    std::unique_lock lock(mutex);
    readOne.wait(lock, [] { return true; });
    worker.join();
    other.join();
}
