// The start-up's picture read-ahead on a thread of its own.
#include "loading/PictureReadAhead.h"

#include "loading/PictureFile.h"

#include <allegro5/allegro.h>

#include <system_error>
#include <utility>

namespace {

// A build without threads (the browser's) reads every picture when it is asked for.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool CAN_READ_AHEAD = false;
#else
constexpr bool CAN_READ_AHEAD = true;
#endif

} // namespace

std::thread PictureReadAhead::startThread(std::function<void()> work) {
    return std::thread(std::move(work));
}

PictureReadAhead::~PictureReadAhead() {
    finish();
}

void PictureReadAhead::start(std::span<const char* const> names, int flags,
                             ThreadStart threadStart) {
    finish();
    if (!CAN_READ_AHEAD) return;
    for (const char* name : names)
        entries.push_back({name, memoryOnly(flags), false, nullptr, false, false});
    if (entries.empty()) return;
    try {
        worker = threadStart([this] { readAll(); });
    } catch (const std::system_error&) {
        // Nothing was read: every taker reads its own picture, as the game did before it read
        // ahead. Nothing is wrong with the game's files, so nothing is said.
        entries.clear();
    }
}

bool PictureReadAhead::take(const char* fileName, ALLEGRO_BITMAP*& bitmap) {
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
        readOne.wait(lock, [&] { return entry.read; });
        bitmap = entry.bitmap;
        return true;
    }
    return false;
}

void PictureReadAhead::readAll() {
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

void PictureReadAhead::finish() {
    if (worker.joinable()) worker.join();
    for (Entry& entry : entries)
        if (!entry.taken && entry.bitmap && al_is_system_installed())
            al_destroy_bitmap(entry.bitmap);
    entries.clear();
}
