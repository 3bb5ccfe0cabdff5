// The Linux desktop's side of Frontline: what the Linux game links in beside the game's own
// sources, as web/platform.cpp and windows/platform.cpp do for the other builds.
//
// The game's pace is one rule for every build, told once in pacing/FlipPace.h. Here, as on
// Windows, the link wraps (-Wl,--wrap=..., made from the list of frontline_link_wraps in the
// top-level CMakeLists.txt, which the build checks against the wraps defined) the game
// executable's calls of al_flip_display, al_is_event_queue_empty and al_rest into
// pacing/DesktopWraps.cpp, which applies the rule (pacing/DesktopPace.h), and its calls of
// al_wait_for_event into input/LatestMove.cpp. This file defines no wrap; it provides what
// those need of the platform:
//
//   desktopClockNow, desktopSleepUntil
//                              the clock and a sleep until a time on it (below);
//   desktopQueueEmpty          the look at the game's queue: X hands a program every move of
//                              the pointer, where Windows hands it only the latest when it
//                              looks, so the look keeps only the last of a run of moves
//                              waiting at the queue's front, which the game's next take gets
//                              first (input/LatestMove.h says why).
//
// The clock is CLOCK_BOOTTIME, which goes on through a suspended machine (the schedule then
// starts afresh rather than catching up), and which nothing else in the process reads: the
// tests' library that lets the game run faster than real time (tests/support/pace_clock.c)
// takes over this clock alone, from outside the game.
#include "input/LatestMove.h"
#include "pacing/DesktopPace.h"

#include <cerrno>
#include <ctime>

namespace {
constexpr clockid_t PACE_CLOCK = CLOCK_BOOTTIME;
} // namespace

PaceTime desktopClockNow() {
    timespec t{};
    clock_gettime(PACE_CLOCK, &t);
    return PaceTime(t.tv_sec) * PACE_SECOND + t.tv_nsec;
}

void desktopSleepUntil(PaceTime when) {
    const timespec until{time_t(when / PACE_SECOND), long(when % PACE_SECOND)};
    while (clock_nanosleep(PACE_CLOCK, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

bool desktopQueueEmpty(ALLEGRO_EVENT_QUEUE* queue) {
    return queueEmptyKeepingLatestMove(queue);
}
