// The pace on a build that owns a clock and can sleep (Linux, Windows): the pacing rule of
// FlipPace.h applied to the display's flip and to the polls of the event queue. The game
// executable's calls of al_flip_display and al_is_event_queue_empty are wrapped at its link
// (pacing/DesktopWraps.cpp) and come here, with the clock and the sleep of the build's platform
// file (desktopClockNow, desktopSleepUntil).
//
// A flip sleeps until it is due and then flips. A display that syncs its flips to its refresh
// may make the flip itself wait too, when flips come faster than it shows them (a 30 or 50 Hz
// display) or when the game is late: then the next late flips are drawn but not shown until
// the game is back on time. Where the display flip returns at once, the display shows every
// flip when it is made, and a late flip is shown late. A sleep that ends a little late is made
// up by the next, since each is measured from the schedule. Sleeps are plain sleeps: the
// processor rests while the game waits.
//
// A screen that handles its events one by one and flips after each (the title menu, the
// credits page) would otherwise handle no more than 60 events a second, while a desktop's
// mouse reports its moves 125 to 1000 times a second: a click behind a few seconds of
// movement would be answered seconds late (a display that syncs holds each flip until its
// refresh, and the pace holds it until it is due). So a flip that comes right after a poll that
// found an event, with more events waiting, less than a flip's time after the last picture
// shown, is neither waited for nor shown: the screen goes on to the next event. A flip a flip's
// time after the last picture, or the one after the last event, is paced and shown as any
// other, so the screen still shows its latest page 60 times a second. A match never meets
// this: its poll of a step takes every waiting event before it draws, so its flips come after
// a poll that found the queue empty.
#pragma once

#include "pacing/FlipPace.h"

struct ALLEGRO_EVENT_QUEUE;

struct DesktopPlatform {
    PaceTime (*now)();                                     // the steady clock
    void (*sleepUntil)(PaceTime when);                     // sleeps (never spins) until then
    void (*flip)();                                        // the display's own flip
    bool (*isEventQueueEmpty)(ALLEGRO_EVENT_QUEUE* queue); // the queue's own look
    void (*waitForEvent)(ALLEGRO_EVENT_QUEUE* queue, double seconds); // wakes at an event
};

// The desktop build's steady clock and its sleep, from its platform file (linux/platform.cpp,
// windows/platform.cpp).
PaceTime desktopClockNow();
void desktopSleepUntil(PaceTime when);

class DesktopPace {
  public:
    explicit DesktopPace(const DesktopPlatform& platform) : platform(platform) {}

    // In place of the display's flip, once the game has drawn its frame.
    void flip();
    // In place of a look at the event queue: a step begins (a picture still owed is shown),
    // and a look that has found nothing for a moment waits for an event a little first.
    bool isEventQueueEmpty(ALLEGRO_EVENT_QUEUE* queue);

    const FlipPace& rule() const { return pace; }

    // A display flip that takes this long was held by the display until a frame of its own.
    static constexpr PaceTime HELD = 2 * PACE_MILLISECOND;
    static constexpr PaceTime FLIP_TIME = PACE_SECOND / FlipPace::FLIPS_PER_SECOND;

  private:
    DesktopPlatform platform;
    bool displayHolds = false; // the last display flip was held
    ALLEGRO_EVENT_QUEUE* polledQueue = nullptr; // the queue of the game's last poll
    bool lastPollTookEvent = false;             // that poll found an event waiting
    PaceTime lastShown = INT64_MIN / 2;         // when the display's last flip returned
    FlipPace pace;
    PollRest rest;
};
