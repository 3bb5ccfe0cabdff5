// The game's pace: when a flip may reach the screen, whether it is shown, and when a poll of
// an empty event queue may rest. One rule for every build; each build calls it from its own
// platform file (the desktop's and Windows' through pacing/DesktopPace.h, the browser's from
// web/platform.cpp), and none keeps a rule of its own.
//
// The game has no clock of its own: it takes one step per two flips (pose A, then pose B), so
// the flips' pace is the game's speed. Flips are due 1/60 s apart, on a schedule counted from
// its start (never from the last flip, so late wake-ups and rounding never drift): 30 steps a
// second whatever the display. A flip is never shown on a frame that comes before it is due,
// less EARLY for the jitter of a display's frame times.
//
// A display that shows fewer than 60 frames a second (a 30 or 50 Hz screen that syncs, a phone
// in its power-saving mode) cannot show every flip. A flip whose frame comes so late that the
// next flip is due by then is drawn but not shown, so that the steps keep their pace (a display
// that shows a flip whenever it is made never needs that: a late flip is shown late); but every
// step shows at least one of its two frames, and the poses shown alternate, so that a troop's
// walk and strike stay visible. Below 30 frames a second a step cannot be seen unless the game
// slows: it slows with the display. The schedule starts afresh, from the frame at hand, when
// the game has offered no flip for PAUSE (a hidden page, a window being dragged, a suspended
// machine, the intro's rests, a screen that flips only when an event comes) or has fallen
// more than LAG behind it (a display or a machine too slow for the pace): a pause is never
// made up with a burst.
//
// The rule knows a step's first flip from its second by the event queue: the game polls its
// queue at the start of every step, before it draws pose A, and not between its two flips.
// Builds tell the rule of each poll (stepBegins). A skipped first flip whose step then ends
// without a second flip (a screen that flips once per event) is still owed to the player: the
// build shows it at the poll.
//
// Times are PaceTime, nanoseconds on one steady clock of the build's choosing (the browser's
// animation frame times, the desktop's monotonic clock).
#pragma once

#include <cstdint>

using PaceTime = std::int64_t;
inline constexpr PaceTime PACE_SECOND = 1'000'000'000;
inline constexpr PaceTime PACE_MILLISECOND = 1'000'000;

// What a flip that has been drawn does with a frame the display offers it.
enum class FlipChoice {
    Show, // the flip is shown on this frame
    Skip, // the flip is not shown; the next flip, due by this frame too, is offered it
    Wait, // the frame comes too early for the flip: offer it a later one
};

class FlipPace {
  public:
    static constexpr PaceTime FLIPS_PER_SECOND = 60;
    // A display's frames come this much before their time now and then (a 60 Hz display's
    // frame times jitter by a millisecond or two); such a frame still takes the flip due.
    static constexpr PaceTime EARLY = 3 * PACE_MILLISECOND;
    // No flip for this long is a pause: five flips' time, more than a display of 30 frames a
    // second keeps the game waiting between two flips (two flips' time) with a slow draw on
    // top, and less than the intro rests between its pictures (a tenth of a second).
    static constexpr PaceTime PAUSE = 5 * PACE_SECOND / FLIPS_PER_SECOND;
    static constexpr PaceTime LAG = 6 * PACE_SECOND / FLIPS_PER_SECOND;

    // When the next flip is due; a flip before the first, or after a pause, is due at once.
    PaceTime due() const;
    // Whether a frame at `frame` may take the next flip: it is due by then, less EARLY.
    bool takes(PaceTime frame) const;
    // The flip that has just been drawn is offered the frame at `frame`. Only a display that
    // makes the flips wait for its frames (one that syncs them to its refresh; the browser's
    // animation frames) may have a flip skipped: one that shows a flip as soon as it is made
    // (`framesAtWill`) offers each flip a frame of its own, and shows a late one late.
    FlipChoice offer(PaceTime frame, bool framesAtWill = false);
    // The game polls its event queue: its next flip is the first of a step. True when the step
    // that ends owes the player its picture (its only flip was skipped): the build shows the
    // picture, which the game has not drawn over, now.
    bool stepBegins();

  private:
    PaceTime dueAt(std::int64_t flip) const;

    bool started = false;
    PaceTime start = 0;     // when flip 0 of the schedule was due
    PaceTime lastOffer = 0; // the frame last offered to a flip
    std::int64_t flips = 0; // flips offered since the start: the next flip's place
    int flipOfStep = 0;     // the next flip's place in its step: 0 pose A, 1 pose B
    bool stepSeen = false;  // a flip of the step has been shown
    bool stepOwed = false;  // the step's only flip so far was skipped
    int lastShownPose = -1; // 0 or 1: which pose the last shown flip was; -1 none yet
};

// When a poll that finds the game's event queue empty gives the processor back: once the
// polls have found nothing for MOMENT since the last flip or event, each waits for an event
// (WAIT_SECONDS at most on the desktop, the next animation frame in the browser), and the
// wait ends as soon as one comes. A screen that waits for a click then costs almost nothing
// and answers it as at once as before; the frame loop, which polls once between flips, never
// rests.
class PollRest {
  public:
    static constexpr PaceTime MOMENT = PACE_MILLISECOND;
    static constexpr double WAIT_SECONDS = 0.01;

    // A flip was made, or a poll found an event: the game is busy.
    void busy() { idleSince = -1; }
    // A poll at `now` found the queue empty: whether it should wait for an event.
    bool restsAfterEmptyPoll(PaceTime now);

  private:
    PaceTime idleSince = -1;
};
