// The game's pace: when a flip may reach the screen, whether it is shown, when a screen may go
// on to its next event instead, and when a poll of an empty event queue may rest. One rule for
// every build; each build calls it from its own platform file (the desktop's and Windows' through
// pacing/DesktopPace.h, the browser's through pacing/FramePace.h from web/platform.cpp), and none
// keeps a rule of its own: the desktop's waits and the browser's are the same decisions.
//
// What a player can count on, in every build (the Linux and Windows desktops, the browser).
// This is the one place that states it; the other pages and comments point here.
//   (a) Nothing drawn is left unseen. Before the game waits (its poll rests, it waits for an
//       event, it rests between the intro's pictures), the last picture it drew is on the
//       screen; a picture goes unshown only when a later one is shown within a flip's time.
//   (b) A click is answered at once. A click (a tap, a key, a window event) changes the picture
//       within two flips' time of its arrival, or of the moment the game has handled the events
//       that came before it, whatever came before it: a mouse reporting its moves 1000 times a
//       second, moves queued while the intro played, a finger dragging across a phone. In a
//       match, which looks at its events once a step, within three.
//   (c) One speed everywhere. 30 steps and 60 flips a second on every display, every step seen
//       (one of its two frames at least), the poses alternating, no burst after a pause (a
//       hidden page, a window being dragged, a suspended machine). A 120 or 144 Hz display
//       plays at the speed of a 60 Hz one, its flips synced to its refresh or not; one that
//       shows fewer than 60 frames a second (a 50 Hz television, a phone saving power at 30)
//       still gets 30 steps a second, one frame of each step shown, the poses in turn. Only a
//       display below 30 frames a second, or a machine too slow to keep the schedule, slows
//       the game, with it.
// And the processor rests while a screen waits for a click: its polls of an empty queue wait
// for an event (PollRest, below). tests/unit/flip_pace_test.cpp checks (a) to (c) on simulated
// displays and on thousands of generated runs; tests/desktop/pace_test.sh and load_pace_test.sh,
// tests/web/pace_test.mjs and tests/wine/game_test.sh measure the real game's steps a second.
//
// Why the rules care. The game has no timer for its steps: it takes one step per two flips
// (pose A, then pose B), so the flips' pace is the game's speed. And the rules count steps, not
// seconds: the player's income, a bought troop's countdown in the reserve, the march, a
// computer troop every 25 steps, the difficulty's ticks. A game that flipped as fast as it
// could would play faster on a quicker machine or display, with more money, troops and fights
// in each second of the match clock, which counts seconds (docs/architecture.md tells the
// rules' counts).
//
// How. Flips are due 1/60 s apart, on a schedule counted from its start (never from the last
// flip, so late wake-ups and rounding never drift). A flip is never shown on a frame that comes
// before it is due, less EARLY for the jitter of a display's frame times.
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
// Builds tell the rule of each poll (stepBegins, polled). A skipped first flip whose step then
// ends without a second flip (a screen that flips once per event) is still owed to the player:
// the build shows it at the poll. Any other picture left unshown is shown before the game
// waits (showsBeforeWait), which keeps (a) on screens that draw once and then wait: the intro's
// pictures before a rest, the title menu's first page.
//
// A screen that handles its events one by one and flips after each (the title menu, the credits
// page) would otherwise handle no more than 60 events a second, while a desktop's mouse reports
// its moves 125 to 1000 times a second and a browser queues them while the game is busy: a click
// behind a few seconds of movement would be answered seconds late. So a flip that comes right
// after a poll that found an event, with more events waiting, less than a flip's time after the
// display's last frame, is passed over (mayPassOver, passOver): the screen goes on to the next
// event, whose picture draws over this one. A flip a flip's time after the display's last
// frame, or the one after the last event, is paced and shown as any other, so the screen still
// shows its latest page 60 times a second. The display's last frame is, on the desktop, its
// last flip; in the browser, the animation frame the game runs in, whose picture the page shows
// when the game gives it its turn: the desktop shows a picture and then handles the events
// that wait for a flip's time, the browser handles them and then shows the last picture, and
// both take as many events between two frames. A match never meets this: its poll of a step takes
// every waiting event before it draws, so its flips come after a poll that found the queue empty.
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
    static constexpr PaceTime FLIP_TIME = PACE_SECOND / FLIPS_PER_SECOND;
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
    // Whether a flip offered a frame at `frame` would start the schedule afresh: the first
    // flip, or one after a pause or a lag.
    bool startsAfresh(PaceTime frame) const;
    // Whether a flip offered at `at` would come after a pause.
    bool pausedBy(PaceTime at) const;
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
    // The poll found an event waiting (`tookEvent`), or the queue empty.
    void polled(bool tookEvent) { lastPollTookEvent = tookEvent; }

    // A flip drawn at `now` may be passed over, if more events wait: the last poll took an
    // event and the display's last frame (frameAt) came less than a flip's time ago.
    bool mayPassOver(PaceTime now) const;
    // The build passes over the flip just drawn (events wait): the picture stays unshown, and
    // the schedule is not moved.
    void passOver();
    // The display's frame at `at` shows what the game draws: on the desktop, a display flip
    // that returned then; in the browser, the animation frame that the game now runs in (the
    // page shows at its end whatever the game has drawn by then).
    void frameAt(PaceTime at) { lastFrameAt = at; }
    // The game is about to wait (its poll rests, it waits for an event or rests): true when the
    // picture it drew last is not on the screen, which the build shows now (the rule counts it
    // shown).
    bool showsBeforeWait();

  private:
    PaceTime dueAt(std::int64_t flip) const;
    void markUnshownShown();

    // The picture drawn last, when it is not on the screen: skipped (in which pose), or passed
    // over.
    enum class Unshown { None, SkippedA, SkippedB, PassedOver };

    bool started = false;
    PaceTime start = 0;     // when flip 0 of the schedule was due
    PaceTime lastOffer = 0; // the frame last offered to a flip
    std::int64_t flips = 0; // flips offered since the start: the next flip's place
    int flipOfStep = 0;     // the next flip's place in its step: 0 pose A, 1 pose B
    bool stepSeen = false;  // a flip of the step has been shown
    bool stepOwed = false;  // the step's only flip so far was skipped
    int lastShownPose = -1; // 0 or 1: which pose the last shown flip was; -1 none yet
    Unshown unshown = Unshown::None;
    bool lastPollTookEvent = false;
    PaceTime lastFrameAt = INT64_MIN / 2; // the display's last frame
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
