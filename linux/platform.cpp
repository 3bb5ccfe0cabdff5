// The Linux desktop's side of Frontline: what the Linux game links in beside the game's own
// sources, as web/platform.cpp and windows/platform.cpp do for the other builds.
//
// The game's own flip (flipScreen, screens/ScreenDrawing.h) is compiled into every build and
// calls al_flip_display; each build paces that call once, at its game executable's link. Here,
// as on Windows, the link wraps (-Wl,--wrap=..., made from the list of frontline_link_wraps in
// the top-level CMakeLists.txt, which the build checks against the wraps defined) the game
// executable's calls into pacing/DesktopWraps.cpp, which paces them on the clock below:
//
//   al_flip_display            paced by the game's one pacing rule (pacing/DesktopPace.h): a
//                              flip sleeps until it is due, 1/60 s after the one before on the
//                              schedule, so the game takes 30 steps a second whatever the
//                              display's refresh, whether it syncs the flips to its refresh or
//                              not (the system's and the driver's setting, left as they are);
//   al_is_event_queue_empty    tells the rule that a step begins, and rests: a look at the
//                              queue that has found nothing for a moment waits for an event
//                              a little, so a screen waiting for a click (the title menu, the
//                              credits) leaves the processor alone;
//   al_rest                    shows the picture last drawn first, if the rule left it unshown
//                              (the intro rests after each picture);
//   al_wait_for_event          X hands a program every move of the pointer, where Windows hands
//                              it only the latest when it looks: a look at the queue keeps
//                              only the last of a run of moves waiting at its front, which the
//                              game's next take gets first (pacing/LatestMove.h says why).
//
// The clock is CLOCK_BOOTTIME, which goes on through a suspended machine (the schedule then
// starts afresh rather than catching up), and which nothing else in the process reads: the
// tests' library that lets the game run faster than real time (tests/support/pace_clock.c)
// takes over this clock alone, from outside the game.
#include "pacing/DesktopPace.h"
#include "pacing/LatestMove.h"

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
