// What the wraps hand on to the library, seen by the tests of the wraps. The tests' binary links
// the port's wrap files with the port's own -Wl,--wrap list, so that the test's calls of
// al_flip_display, al_rest, al_is_event_queue_empty and al_wait_for_event reach the wraps as the
// game's do; the wraps' own calls of the library's flip and rest (__real_...) land in
// library_side.cpp, which writes each into a log instead of flipping a display or sleeping. The
// display current on each thread is the test's to set (the binary's link sends the wraps' one
// look at it, al_get_current_display, there too), since the tests run without a display.
#pragma once

#include <string>
#include <vector>

// Calls that reached the library: "flip" and "rest", with " on another thread" when made on
// a thread other than the one that called startLibraryLog.
void startLibraryLog();
std::vector<std::string> libraryLog();
// Adds a line of the test's own to the log (what the game took from its queue, say), so that
// the order of the two shows.
void logLine(const std::string& line);

// Whether the calling thread has a display current (a display made, not yet destroyed).
void setDisplayCurrent(bool current);
