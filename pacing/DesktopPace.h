// The pace on a build that owns a clock and can sleep (Linux, Windows): the pacing rule, told
// in FlipPace.h, applied to the display's flip, to the polls of the event queue and to the
// game's rests. The game executable's calls of al_flip_display, al_is_event_queue_empty and
// al_rest are wrapped at its link (pacing/DesktopWraps.cpp) and come here, with the clock and the
// sleep of the build's platform file (desktopClockNow, desktopSleepUntil).
//
// What is the desktop's own: the waits are plain sleeps on that clock, so the processor rests
// while the game waits; and a display that syncs its flips to its refresh may make the flip
// itself wait too, when flips come faster than it shows them (a 30 or 50 Hz display) or when
// the game is late, while one whose flip returns at once shows every flip when it is made.
#pragma once

#include "pacing/FlipPace.h"

struct ALLEGRO_EVENT_QUEUE;

struct DesktopPlatform {
    PaceTime (*now)();                                     // the steady clock
    void (*sleepUntil)(PaceTime when);                     // sleeps (never spins) until then
    void (*flip)();                                        // the display's own flip
    bool (*isEventQueueEmpty)(ALLEGRO_EVENT_QUEUE* queue); // the queue's own look
    void (*waitForEvent)(ALLEGRO_EVENT_QUEUE* queue, double seconds); // wakes at an event
    void (*rest)(double seconds);                                     // the library's own rest
};

// The desktop build's steady clock and its sleep, from its platform file (linux/platform.cpp,
// windows/platform.cpp), and its look at the game's event queue (whether it is empty).
PaceTime desktopClockNow();
void desktopSleepUntil(PaceTime when);
bool desktopQueueEmpty(ALLEGRO_EVENT_QUEUE* queue);

class DesktopPace {
  public:
    explicit DesktopPace(const DesktopPlatform& platform) : platform(platform) {}

    // In place of the display's flip, once the game has drawn its frame.
    void flip();
    // In place of a look at the event queue: a step begins (a picture still owed is shown),
    // and a look that has found nothing for a moment waits for an event a little first.
    bool isEventQueueEmpty(ALLEGRO_EVENT_QUEUE* queue);
    // In place of the game's rest: the picture it drew last is shown first.
    void rest(double seconds);

    const FlipPace& rule() const { return pace; }

    // A display flip that takes this long was held by the display until a frame of its own.
    static constexpr PaceTime HELD = 2 * PACE_MILLISECOND;

  private:
    void showNow(); // the picture drawn last, flipped at once

    DesktopPlatform platform;
    bool displayHolds = false;                  // the last display flip was held
    ALLEGRO_EVENT_QUEUE* polledQueue = nullptr; // the queue of the game's last poll
    FlipPace pace;
    PollRest pollRest;
};
