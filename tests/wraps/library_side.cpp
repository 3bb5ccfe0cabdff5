// The library's side of the wraps for their tests: see LibrarySide.h. A file of its own, since a
// definition of al_flip_display or al_rest in the test's own file would catch the test's calls
// before the link's wraps do.
#include "tests/wraps/LibrarySide.h"

#include <allegro5/allegro.h>

#include <mutex>
#include <thread>

namespace {
std::mutex lock;
std::vector<std::string> lines;
std::thread::id logThread;

// Stands for a display; never looked into.
char displayStandIn;
thread_local ALLEGRO_DISPLAY* current = nullptr;

void called(const char* what) {
    std::lock_guard<std::mutex> hold(lock);
    lines.push_back(std::string(what) +
                    (std::this_thread::get_id() == logThread ? "" : " on another thread"));
}
} // namespace

void startLibraryLog() {
    std::lock_guard<std::mutex> hold(lock);
    lines.clear();
    logThread = std::this_thread::get_id();
}

std::vector<std::string> libraryLog() {
    std::lock_guard<std::mutex> hold(lock);
    return lines;
}

void logLine(const std::string& line) {
    std::lock_guard<std::mutex> hold(lock);
    lines.push_back(line);
}

void setDisplayCurrent(bool isCurrent) {
    current = isCurrent ? reinterpret_cast<ALLEGRO_DISPLAY*>(&displayStandIn) : nullptr;
}

extern "C" {
// The library's own flip and rest, as the wraps reach them (__real_al_flip_display and
// __real_al_rest resolve to these).
void al_flip_display(void) {
    called("flip");
}
void al_rest(double) {
    called("rest");
}
// The display current on the calling thread, as the wraps ask for it.
ALLEGRO_DISPLAY* __wrap_al_get_current_display(void) {
    return current;
}
} // extern "C"
