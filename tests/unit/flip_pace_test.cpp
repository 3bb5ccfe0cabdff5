// The pace of the game on every kind of display: the pacing rule (pacing/FlipPace.h) driven
// through the desktop's and the browser's own use of it (DesktopPace, FramePace) by a game
// that polls, draws pose A, flips, draws pose B and flips, step after step, on a simulated
// clock and a simulated display. A synced desktop display holds each flip until its next
// refresh; an unsynced one shows a flip at once; a browser page shows the picture last drawn
// when the game waits, at its animation frames. What a player sees is then counted: steps a
// second, flips shown a second, steps never seen, poses shown twice in a row.
#include "pacing/DesktopPace.h"
#include "pacing/FramePace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr PaceTime MS = PACE_MILLISECOND;

enum class Build { DesktopSynced, DesktopUnsynced, Browser };

const char* nameOf(Build build) {
    switch (build) {
    case Build::DesktopSynced:
        return "desktop, synced";
    case Build::DesktopUnsynced:
        return "desktop, not synced";
    case Build::Browser:
        return "browser";
    }
    return "";
}

// The display's refreshes (and the page's animation frames): every 1/hz s from a phase, each
// off by up to `jitter` either way, the same way in every run.
struct Refresh {
    int hz;
    PaceTime phase;
    PaceTime jitter;
    PaceTime gapFrom = -1; // no frames come from here (a hidden page) ...
    PaceTime gapTo = -1;   // ... until here

    PaceTime at(std::int64_t k) const {
        const PaceTime wobble = jitter == 0 ? 0 : (k * 7919 % 2001 - 1000) * jitter / 1000;
        return phase + k * PACE_SECOND / hz + wobble;
    }
    // The first refresh strictly after `t`.
    PaceTime after(PaceTime t) const {
        if (t >= gapFrom && t < gapTo) t = gapTo;
        std::int64_t k = std::max<std::int64_t>(0, (t - phase) * hz / PACE_SECOND - 1);
        while (at(k) <= t)
            ++k;
        return at(k);
    }
};

// How long the game takes to draw each frame, and when it stops flipping for a while.
struct Workload {
    PaceTime draw = 2 * MS;
    int slowEvery = 0; // every so many frames a draw takes `slowDraw` (0: never)
    PaceTime slowDraw = 0;
    PaceTime pauseAt = -1; // the game stops for `pauseFor` at the first step after this
    PaceTime pauseFor = 0;
};

struct Shown {
    std::int64_t flip; // the game's flips, from 0: step flip / 2, pose flip % 2
    PaceTime at;
    PaceTime due; // when the rule had the flip due as the game made it
};

struct PlayRecord {
    std::int64_t flips = 0;        // flips the game made
    std::vector<Shown> shown;      // flips the player saw, in order
    std::vector<PaceTime> flipEnd; // when each flip returned to the game
    PaceTime end = 0;
};

// One simulation at a time: the builds call plain functions.
struct Simulation {
    Simulation(Build build, Refresh refresh) : build(build), refresh(refresh) {}

    Build build;
    Refresh refresh;
    PaceTime t = 0;          // the clock
    std::int64_t drawn = -1; // the flip whose picture the game drew last
    PaceTime drawnDue = 0;   // when that flip was due
    std::int64_t presented = -1;
    PaceTime lastRefreshUsed = -1;
    bool pendingPicture = false; // browser: a picture waits for the page's next rendering
    PlayRecord run;
    std::vector<PaceTime> arrivals; // when each event reaches the game's queue (none: empty)
    std::size_t taken = 0;          // events the game has taken
    // The browser hands the page its events only while the game waits: those that arrived by
    // the game's last resumption are in its queue.
    PaceTime delivered = 0;
    // Desktop: the pictures left unshown when the game began to wait (for an event, or a rest).
    std::vector<std::int64_t> unshownAtWait;

    void waits() {
        if (build != Build::Browser && drawn != presented) unshownAtWait.push_back(drawn);
    }
    void present(PaceTime at) {
        if (drawn >= 0 && drawn != presented) {
            presented = drawn;
            run.shown.push_back({drawn, at, drawnDue});
        }
    }
};
Simulation* sim = nullptr;

PaceTime simNow() {
    return sim->t;
}
// The game's event queue holds the events that have arrived and are not taken yet (with no
// arrivals it stays empty); a wait for an event lasts until one arrives, or its whole length.
bool simQueueEmpty(ALLEGRO_EVENT_QUEUE*) {
    const PaceTime by = sim->build == Build::Browser ? sim->delivered : sim->t;
    return sim->taken >= sim->arrivals.size() || sim->arrivals[sim->taken] > by;
}
void simRest(double seconds) {
    sim->waits();
    sim->t += PaceTime(seconds * PACE_SECOND);
}
void simWaitForEvent(ALLEGRO_EVENT_QUEUE*, double seconds) {
    sim->waits();
    const PaceTime end = sim->t + PaceTime(seconds * PACE_SECOND);
    const bool comes = sim->taken < sim->arrivals.size() && sim->arrivals[sim->taken] < end;
    sim->t = comes ? std::max(sim->t, sim->arrivals[sim->taken]) : end;
}
void simSleepUntil(PaceTime when) {
    sim->t = std::max(sim->t, when);
}
// The desktop display's flip: at once, or held until a refresh that has shown nothing yet.
void simDisplayFlip() {
    if (sim->build == Build::DesktopSynced) {
        PaceTime refresh = sim->refresh.after(sim->t);
        while (refresh <= sim->lastRefreshUsed)
            refresh = sim->refresh.after(refresh);
        sim->lastRefreshUsed = refresh;
        sim->t = refresh;
    }
    sim->present(sim->t);
}

const DesktopPlatform SIM_DESKTOP{simNow,        simSleepUntil,   simDisplayFlip,
                                  simQueueEmpty, simWaitForEvent, simRest};

// The page: the game waits; the page renders at each animation frame after its callbacks,
// showing the picture drawn last. A frame that takes the game resumes it before rendering.
PaceTime simFrame(bool (*takes)(PaceTime frame)) {
    PaceTime frame = sim->refresh.after(sim->t);
    // The game was within a frame's task when it began to wait: that frame renders its picture.
    if (sim->pendingPicture) sim->present(sim->t);
    sim->pendingPicture = false;
    while (!takes(frame)) {
        sim->present(frame);
        frame = sim->refresh.after(frame);
    }
    sim->t = frame;
    sim->delivered = frame;
    sim->pendingPicture = true;
    return frame;
}
const FlipPace* pageRule = nullptr;
bool ruleTakes(PaceTime frame) {
    return pageRule->takes(frame);
}
bool anyFrame(PaceTime) {
    return true;
}

} // namespace

// The page's waits that FramePace calls: here the simulated page's.
PaceTime pageFrameTaking(const FlipPace& rule) {
    pageRule = &rule;
    return simFrame(ruleTakes);
}
PaceTime pageNextFrame() {
    return simFrame(anyFrame);
}
PaceTime pageNow() {
    return sim->t;
}
bool pageEventsWaiting() {
    return !simQueueEmpty(nullptr);
}
// A timed wait of the page: it renders the picture drawn last at its first frame within it.
void pageRest(PaceTime length) {
    if (sim->pendingPicture) sim->present(sim->t);
    sim->pendingPicture = false;
    const PaceTime until = sim->t + length;
    const PaceTime frame = sim->refresh.after(sim->t);
    if (frame <= until) sim->present(frame);
    sim->t = sim->delivered = until;
}

namespace {

PlayRecord play(Build build, Refresh refresh, Workload work, PaceTime length) {
    // A page hidden for a while gets no animation frames (the game waits in a flip); a desktop
    // game stops (its window dragged).
    if (build == Build::Browser && work.pauseAt >= 0) {
        refresh.gapFrom = work.pauseAt;
        refresh.gapTo = work.pauseAt + work.pauseFor;
        work.pauseAt = -1;
    }
    Simulation simulation{build, refresh};
    sim = &simulation;
    DesktopPace desktop(SIM_DESKTOP);
    FramePace browser;
    // The match starts from the title menu, whose polls gave the page its turn: the game runs
    // within an animation frame.
    browser.isEventQueueEmpty();
    sim->t = PollRest::MOMENT;
    browser.isEventQueueEmpty();
    bool paused = false;
    std::int64_t frames = 0;
    while (sim->t < length) {
        if (!paused && work.pauseAt >= 0 && sim->t >= work.pauseAt) {
            paused = true;
            sim->t += work.pauseFor;
        }
        // The step's poll finds no event.
        if (build == Build::Browser) {
            browser.isEventQueueEmpty();
        } else {
            desktop.isEventQueueEmpty(nullptr);
        }
        for (int pose = 0; pose < 2; ++pose) {
            ++frames;
            const bool slow = work.slowEvery > 0 && frames % work.slowEvery == 0;
            sim->t += slow ? work.slowDraw : work.draw;
            sim->drawn = sim->run.flips++;
            sim->drawnDue = build == Build::Browser ? browser.rule().due() : desktop.rule().due();
            if (build == Build::Browser)
                browser.flip();
            else
                desktop.flip();
            sim->run.flipEnd.push_back(sim->t);
        }
    }
    sim->run.end = sim->t;
    PlayRecord result = sim->run;
    sim = nullptr;
    return result;
}

// What the player sees of a run.
struct Seen {
    double stepsPerSecond;
    double shownPerSecond;
    std::int64_t unseenSteps;      // steps none of whose two frames was shown
    std::int64_t samePoseTwice;    // shown flips of the same pose as the flip shown before
    std::int64_t mostFlipsIn100Ms; // the largest burst of flips returning to the game
};

Seen judge(const PlayRecord& run, PaceTime from) {
    Seen seen{};
    const double seconds = double(run.end - from) / PACE_SECOND;
    std::int64_t flipsAfter = 0;
    for (PaceTime end : run.flipEnd)
        if (end >= from) ++flipsAfter;
    seen.stepsPerSecond = flipsAfter / 2.0 / seconds;
    std::vector<bool> stepSeen(run.flips / 2 + 1, false);
    std::int64_t shownAfter = 0;
    for (size_t i = 0; i < run.shown.size(); ++i) {
        stepSeen[run.shown[i].flip / 2] = true;
        if (run.shown[i].at < from) continue;
        ++shownAfter;
        if (i > 0 && run.shown[i].flip % 2 == run.shown[i - 1].flip % 2) ++seen.samePoseTwice;
    }
    seen.shownPerSecond = shownAfter / seconds;
    // Steps whose flips both returned within the judged time (the last may be unfinished).
    for (std::int64_t step = 0; step + 1 < std::int64_t(stepSeen.size()) - 1; ++step)
        if (run.flipEnd[2 * step] >= from && !stepSeen[step]) ++seen.unseenSteps;
    for (size_t i = 0, j = 0; i < run.flipEnd.size(); ++i) {
        while (run.flipEnd[i] - run.flipEnd[j] >= 100 * MS)
            ++j;
        seen.mostFlipsIn100Ms = std::max<std::int64_t>(seen.mostFlipsIn100Ms, i - j + 1);
    }
    return seen;
}

std::string describe(Build build, int hz) {
    return std::string(nameOf(build)) + " at " + std::to_string(hz) + " Hz";
}

// The flips a display shows a second: all 60 where it shows a flip when it is made, else one a
// frame up to 60.
double shownPerSecond(Build build, int hz) {
    return build == Build::DesktopUnsynced ? 60 : std::min(hz, 60);
}

const int RATES[] = {30, 50, 60, 75, 90, 120, 144, 165, 240};
const Build BUILDS[] = {Build::DesktopSynced, Build::DesktopUnsynced, Build::Browser};

TEST(FlipPace, ThirtyStepsASecondOnEveryDisplayWithEveryStepSeenAndThePosesAlternating) {
    for (Build build : BUILDS) {
        for (int hz : RATES) {
            for (PaceTime phase : {PaceTime(0), 5 * MS, 11 * MS}) {
                // A minute of play; the browser's frame times wobble by a millisecond.
                const PaceTime jitter = build == Build::Browser ? MS : 0;
                const PlayRecord run = play(build, {hz, phase, jitter}, {}, 60 * PACE_SECOND);
                const Seen seen = judge(run, 0);
                const std::string what =
                    describe(build, hz) + ", phase " + std::to_string(phase / MS) + " ms";
                // A minute of 30 steps a second is 3600 flips, to a flip or two, beside the two
                // that a display of 30 frames a second may hold the game back.
                EXPECT_NEAR(run.flips, 3600, hz == 30 ? 4 : 2) << what;
                EXPECT_NEAR(seen.shownPerSecond, shownPerSecond(build, hz), 0.5) << what;
                EXPECT_EQ(seen.unseenSteps, 0) << what;
                EXPECT_EQ(seen.samePoseTwice, 0) << what;
            }
        }
    }
}

TEST(FlipPace, AFlipIsNeverShownBeforeItIsDue) {
    // A display's frame may come EARLY before its time and still show the flip due.
    for (Build build : BUILDS) {
        for (int hz : RATES) {
            const PlayRecord run =
                play(build, {hz, 3 * MS, build == Build::Browser ? MS : 0}, {}, 10 * PACE_SECOND);
            PaceTime earliest = PACE_SECOND;
            for (const Shown& s : run.shown)
                if (s.due != INT64_MIN) earliest = std::min(earliest, s.at - s.due);
            EXPECT_GE(earliest, -FlipPace::EARLY) << describe(build, hz);
        }
    }
}

TEST(FlipPace, ASlowDrawNowAndThenIsMadeUpWithoutAStepGoingUnseen) {
    // Every 50th frame takes 25 ms to draw, more than a frame of any display here.
    const Workload slow{2 * MS, 50, 25 * MS};
    for (Build build : BUILDS) {
        for (int hz : RATES) {
            const PlayRecord run = play(build, {hz, 0, 0}, slow, 60 * PACE_SECOND);
            const Seen seen = judge(run, 0);
            EXPECT_NEAR(run.flips, 3600, hz == 30 ? 4 : 2) << describe(build, hz);
            EXPECT_EQ(seen.unseenSteps, 0) << describe(build, hz);
            EXPECT_EQ(seen.samePoseTwice, 0) << describe(build, hz);
            // A display that shows a flip when it is made shows the late one late; one whose
            // frames come no faster than the flips loses the frame a slow draw overruns, one in
            // every 50 flips: 1.2 of 60 frames a second.
            const double lost = build == Build::DesktopUnsynced ? 0.1 : 1.3;
            EXPECT_LE(seen.shownPerSecond, shownPerSecond(build, hz) + 0.5) << describe(build, hz);
            EXPECT_GE(seen.shownPerSecond, shownPerSecond(build, hz) - lost) << describe(build, hz);
        }
    }
}

TEST(FlipPace, APauseStartsTheScheduleAfreshInsteadOfABurst) {
    // A second without flips (a hidden page, a dragged window), then ten seconds of play.
    const Workload paused{2 * MS, 0, 0, 5 * PACE_SECOND, PACE_SECOND};
    for (Build build : BUILDS) {
        for (int hz : RATES) {
            const PlayRecord run = play(build, {hz, 0, 0}, paused, 16 * PACE_SECOND);
            const Seen after = judge(run, 6 * PACE_SECOND + 50 * MS);
            EXPECT_NEAR(after.stepsPerSecond, 30, 0.2) << describe(build, hz);
            // Six flips are due in 100 ms; a seventh may fall in at the window's edge.
            EXPECT_LE(judge(run, 0).mostFlipsIn100Ms, 7) << describe(build, hz);
            // 15 s of play around a second's pause: 450 steps, not the 480 of 16 s (to a flip
            // or two, beside the two that a 30 Hz display may hold the game back, before the
            // pause and at the end).
            EXPECT_NEAR(run.flips, 15 * 60, 6) << describe(build, hz);
            EXPECT_EQ(after.unseenSteps, 0) << describe(build, hz);
            EXPECT_NEAR(after.shownPerSecond, shownPerSecond(build, hz), 0.5)
                << describe(build, hz);
            EXPECT_EQ(after.samePoseTwice, 0) << describe(build, hz);
        }
    }
}

TEST(FlipPace, BelowThirtyFramesASecondTheGameSlowsWithTheDisplayAndShowsEveryStep) {
    for (Build build : {Build::DesktopSynced, Build::Browser}) {
        for (int hz : {20, 24}) {
            const PlayRecord run = play(build, {hz, 0, 0}, {}, 30 * PACE_SECOND);
            const Seen seen = judge(run, 0);
            EXPECT_LE(seen.stepsPerSecond, hz + 0.5) << describe(build, hz);
            EXPECT_GE(seen.stepsPerSecond, hz / 2.0) << describe(build, hz);
            EXPECT_EQ(seen.unseenSteps, 0) << describe(build, hz);
            EXPECT_LE(seen.mostFlipsIn100Ms, 7) << describe(build, hz);
        }
    }
}

TEST(FlipPace, HoweverLateAFrameOneOfAStepsTwoFlipsIsShownInTheOtherPose) {
    // The steps before end with pose A shown, or pose B; then both flips of a step are offered
    // one frame, late by anything short of LAG. One of them is shown, and the first shown is
    // not in the pose shown last.
    const PaceTime P = PACE_SECOND / 60;
    const struct {
        const char* before;
        std::vector<std::pair<PaceTime, FlipChoice>> offers; // frame, expected choice
        int lastShown;
    } cases[] = {
        {"A and B shown", {{0, FlipChoice::Show}, {P, FlipChoice::Show}}, 1},
        // B comes 3.6 flips late: its step was seen, the next step's B is due too.
        {"A shown, B skipped", {{0, FlipChoice::Show}, {60 * MS, FlipChoice::Skip}}, 0},
        {"A skipped, B shown",
         {{0, FlipChoice::Show},
          {60 * MS, FlipChoice::Skip},
          {60 * MS, FlipChoice::Skip},
          {60 * MS, FlipChoice::Show}},
         1},
    };
    for (const auto& c : cases) {
        for (PaceTime late = 0; late < FlipPace::LAG; late += MS / 2) {
            FlipPace pace;
            PaceTime frame = 0;
            for (size_t i = 0; i < c.offers.size(); ++i) {
                if (i % 2 == 0) pace.stepBegins();
                frame = c.offers[i].first;
                ASSERT_EQ(pace.offer(frame), c.offers[i].second) << c.before << ", offer " << i;
            }
            ASSERT_FALSE(pace.stepBegins());
            frame = std::max(frame, pace.due() + late);
            const FlipChoice a = pace.offer(frame);
            const FlipChoice b = pace.offer(frame);
            const std::string what =
                std::string(c.before) + ", late " + std::to_string(late / 1000) + " us";
            EXPECT_TRUE(a == FlipChoice::Show || b == FlipChoice::Show) << what;
            EXPECT_NE(a == FlipChoice::Show ? 0 : 1, c.lastShown) << what;
        }
    }
}

TEST(FlipPace, AScreenThatFlipsOncePerEventShowsEveryPictureEvenWhenLate) {
    // A menu: an event now and then, each drawn and flipped once; on a display slower than the
    // pace the flip comes late, and its picture must still be seen (at the next poll).
    Simulation simulation{Build::DesktopSynced, {30, 0, 0}};
    sim = &simulation;
    DesktopPace desktop(SIM_DESKTOP);
    for (int event = 0; event < 200; ++event) {
        desktop.isEventQueueEmpty(nullptr);
        sim->t += (event % 3 == 0 ? 40 : 7) * MS; // the next event comes
        sim->drawn = sim->run.flips++;
        desktop.flip();
    }
    desktop.isEventQueueEmpty(nullptr);
    EXPECT_EQ(sim->presented, sim->drawn);
    EXPECT_EQ(std::int64_t(sim->run.shown.size()), sim->run.flips);
    sim = nullptr;
}

TEST(DesktopPace, AScreenThatFlipsOncePerEventKeepsUpWithEventsFasterThanThePace) {
    // The title menu handles each event and flips. Under a mouse that reports its moves 1000
    // times a second for a second, and after a stall that left 3000 events waiting, it must
    // keep up (a click behind them answered once they are handled, not after a queue taken 60
    // events a second) and meanwhile still show its page at the pace, never faster.
    constexpr PaceTime POLL = 10'000; // a poll's own cost, 10 us
    constexpr PaceTime DRAW = MS / 4; // the menu draws its page
    constexpr PaceTime FLIP_TIME = PACE_SECOND / FlipPace::FLIPS_PER_SECOND;
    const struct {
        const char* what;
        int events;
        PaceTime every;      // between two arrivals, from 1 ms (0: all at once)
        PaceTime answeredIn; // the click handled this soon after it came, at the latest
    } cases[] = {
        // Nothing waits when the click comes: it is handled at once.
        {"a mouse moving for a second", 1000, MS, 2 * FLIP_TIME},
        // 3000 events take 0.8 s to handle, more where a display holds its pictures (on a
        // display of 30 Hz, 20 ms of every 33), but never 50 s (3000 at 60 a second).
        {"a stall's backlog", 3000, 0, 2500 * MS},
    };
    const struct {
        Build build;
        int hz;
    } displays[] = {{Build::DesktopUnsynced, 60},
                    {Build::DesktopSynced, 60},
                    {Build::DesktopSynced, 144},
                    {Build::DesktopSynced, 30}};
    for (const auto& c : cases) {
        for (const auto& d : displays) {
            const std::string what =
                std::string(c.what) + ", " + nameOf(d.build) + ", " + std::to_string(d.hz) + " Hz";
            Simulation simulation{d.build, {d.hz, 0, 0}};
            sim = &simulation;
            for (int i = 0; i < c.events; ++i)
                sim->arrivals.push_back(MS + i * c.every); // the last one stands for the click
            const PaceTime click = sim->arrivals.back();
            DesktopPace desktop(SIM_DESKTOP);
            std::int64_t clickFlip = -1;
            PaceTime handled = 0; // when the click had been handled
            while (sim->t < 4 * PACE_SECOND) {
                sim->t += POLL;
                if (desktop.isEventQueueEmpty(nullptr)) continue;
                const bool isClick = ++sim->taken == sim->arrivals.size();
                sim->t += DRAW;
                sim->drawn = sim->run.flips++;
                if (isClick) {
                    clickFlip = sim->drawn;
                    handled = sim->t;
                }
                desktop.flip();
            }
            ASSERT_GE(clickFlip, 0)
                << what << ": the click still waits, behind " << c.events - sim->taken << " events";
            EXPECT_LE(handled - click, c.answeredIn) << what;
            const auto answer = std::find_if(sim->run.shown.begin(), sim->run.shown.end(),
                                             [&](const Shown& s) { return s.flip >= clickFlip; });
            ASSERT_NE(answer, sim->run.shown.end()) << what << ": the click's picture never shown";
            EXPECT_LE(answer->at - handled, 2 * FLIP_TIME) << what;
            // While events came and waited: pictures at the pace of the display, at most 60 a
            // second.
            const PaceTime busy = handled - MS;
            const auto shown = std::count_if(sim->run.shown.begin(), sim->run.shown.end(),
                                             [&](const Shown& s) { return s.at <= handled; });
            const double perSecond = double(shown) * PACE_SECOND / double(busy);
            EXPECT_LE(perSecond, 61) << what;
            EXPECT_GE(perSecond, std::min(d.hz, 60) * 0.9) << what;
            sim = nullptr;
        }
    }
}

TEST(PollRest, EmptyPollsRestOnlyAfterAMomentWithoutFlipsOrEvents) {
    PollRest rest;
    EXPECT_FALSE(rest.restsAfterEmptyPoll(0));
    EXPECT_FALSE(rest.restsAfterEmptyPoll(PollRest::MOMENT - 1));
    EXPECT_TRUE(rest.restsAfterEmptyPoll(PollRest::MOMENT));
    EXPECT_TRUE(rest.restsAfterEmptyPoll(PollRest::MOMENT + 5 * MS));
    rest.busy(); // a flip, or an event
    EXPECT_FALSE(rest.restsAfterEmptyPoll(10 * MS));
    EXPECT_TRUE(rest.restsAfterEmptyPoll(10 * MS + PollRest::MOMENT));
}

// Generated runs: the game's screens one after another (the intro, the title menu, a match) on
// a random machine (a display of 20 to 240 Hz, synced or not, or a browser page whose frames
// jitter; draws that take nothing or several frames; a machine that stalls now and then) under
// random input (none, single clicks, bursts, a mouse at 1000 Hz), every run checked against
// what the pace promises a player (FlipPace.h):
//   (a) before the desktop game waits, its last picture is on the screen; a picture left
//       unshown is followed by a shown one within a flip's time of waiting (the game's own
//       drawing time aside: the pace cannot show what the game has not drawn yet);
//   (b) an event changes the picture within two flips' time of its arrival, or of the moment
//       the game had handled the events before it (its own drawing time aside again); in a
//       match, which looks at its events once a step, within three;
//   (c) in a match, every step seen, the poses alternating, no burst of flips, and 30 steps a
//       second where the machine keeps up.
// A failing run prints its seed and the trace of its last moments before the failure.

enum class Screen { Intro, Menu, Match };

const char* nameOf(Screen screen) {
    switch (screen) {
    case Screen::Intro:
        return "intro";
    case Screen::Menu:
        return "menu";
    case Screen::Match:
        return "match";
    }
    return "";
}

struct Phase {
    Screen screen;
    PaceTime length;
    PaceTime draw; // the screen's usual time to draw a picture
};

struct Scenario {
    Build build;
    Refresh refresh;
    std::vector<Phase> phases;
    std::vector<PaceTime> arrivals;
    double slowChance = 0; // of a draw taking `slowDraw` instead
    PaceTime slowDraw = 0;
    std::vector<std::pair<PaceTime, PaceTime>> stalls; // the machine stops the game: at, for
    std::string input;                                 // what the events are, in words

    std::string text() const {
        std::string t = std::string(nameOf(build)) + " at " + std::to_string(refresh.hz) +
                        " Hz (phase " + std::to_string(refresh.phase / 1000) + " us, jitter " +
                        std::to_string(refresh.jitter / 1000) + " us); screens:";
        for (const Phase& p : phases)
            t += std::string(" ") + nameOf(p.screen) + " " + std::to_string(p.length / MS) +
                 " ms (draw " + std::to_string(p.draw / 1000) + " us)";
        t += "; slow draws " + std::to_string(slowChance) + " of " + std::to_string(slowDraw / MS) +
             " ms; stalls:";
        for (const auto& [at, length] : stalls)
            t += " " + std::to_string(length / MS) + " ms at " + std::to_string(at / MS) + " ms";
        return t + "; input: " + input;
    }
};

Scenario generate(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    const auto between = [&](PaceTime low, PaceTime high) {
        return std::uniform_int_distribution<PaceTime>(low, high)(random);
    };
    const auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
    Scenario s;
    s.build = BUILDS[between(0, 2)];
    s.refresh = {int(between(20, 240)), between(0, 20 * MS),
                 s.build == Build::Browser ? between(0, 2 * MS) : 0};
    const bool heavy = chance(0.2); // draws of up to several frames
    if (chance(0.5)) s.phases.push_back({Screen::Intro, 0, between(0, 2 * MS)});
    const int screens = int(between(2, 5));
    for (int i = 0; i < screens; ++i) {
        const Screen screen = chance(0.5) ? Screen::Menu : Screen::Match;
        s.phases.push_back({screen, between(300 * MS, 3000 * MS),
                            heavy ? between(0, 50 * MS) : between(0, 3 * MS)});
    }
    if (chance(0.3)) {
        s.slowChance = 0.05 * double(between(0, 1000)) / 1000;
        s.slowDraw = between(5 * MS, 60 * MS);
    }
    for (int i = int(between(0, 2)); i > 0; --i)
        s.stalls.push_back({between(0, 8 * PACE_SECOND), between(20 * MS, 700 * MS)});
    std::sort(s.stalls.begin(), s.stalls.end());
    const int input = int(between(0, 3));
    const PaceTime span = 9 * PACE_SECOND;
    if (input == 0) {
        s.input = "none";
    } else if (input == 1) {
        s.input = "single events";
        for (PaceTime t = between(0, 300 * MS); t < span; t += between(20 * MS, 600 * MS))
            s.arrivals.push_back(t);
    } else if (input == 2) {
        s.input = "bursts";
        for (PaceTime t = between(0, 500 * MS); t < span; t += between(100 * MS, 2000 * MS))
            for (int n = int(between(2, 300)); n > 0; --n)
                s.arrivals.push_back(t);
    } else {
        s.input = "a mouse at 1000 Hz, now and then";
        for (PaceTime t = between(0, 500 * MS); t < span; t += between(200 * MS, 2000 * MS)) {
            const PaceTime end = t + between(100 * MS, 2000 * MS);
            for (; t < end; t += MS)
                s.arrivals.push_back(t);
        }
    }
    return s;
}

// The intro: its pictures and the rests after each, as the game's intro has them (the
// animation's tenths of a second, the fades' 5 ms steps, the title's second and a half).
std::vector<PaceTime> introRests() {
    std::vector<PaceTime> rests(11, 100 * MS);
    rests.back() = 1100 * MS;
    for (int i = 0; i < 18 + 29; ++i)
        rests.push_back(5 * MS);
    rests.push_back(1500 * MS);
    for (int i = 0; i < 18; ++i)
        rests.push_back(5 * MS);
    return rests;
}

struct Picture {
    Screen screen;
    int pose;              // in a match, 0 (pose A) or 1 (pose B); else -1
    std::int64_t step;     // in a match, the step's number in the run
    PaceTime flippedAt;    // when the game flipped it
    PaceTime shownAt = -1; // when the player first saw it
    std::size_t phase = 0; // the screen's place in the run
};

struct EventRecord {
    Screen screen = Screen::Menu;
    PaceTime since = 0;            // the event had arrived, and the screen that takes it began
    PaceTime ready = 0;            // ... and the events before it were handled
    PaceTime takenAt = 0;          // the game took it
    std::int64_t firstPicture = 0; // the first picture the game drew after taking it
};

struct TraceLine {
    PaceTime t;
    std::string what;
};

// One generated run: the screens played one after another through the build's pace.
class GeneratedRun {
  public:
    GeneratedRun(const Scenario& scenario, bool tracing)
        : s(scenario), tracing(tracing), simulation{s.build, s.refresh}, desktop(SIM_DESKTOP) {
        simulation.arrivals = s.arrivals;
        sim = &simulation;
    }
    ~GeneratedRun() { sim = nullptr; }

    void play() {
        std::mt19937_64 random(s.refresh.phase ^ std::uint64_t(s.refresh.hz));
        draws = &random;
        for (const Phase& phase : s.phases) {
            ++phaseIndex;
            work(std::uniform_int_distribution<PaceTime>(0, 150 * MS)(random), "loads a screen");
            phaseStart = sim->t;
            note(std::string("screen: ") + nameOf(phase.screen));
            if (phase.screen == Screen::Intro) playIntro(phase);
            if (phase.screen == Screen::Menu) playMenu(phase);
            if (phase.screen == Screen::Match) playMatch(phase);
        }
        end = sim->t;
        for (const Shown& shown : sim->run.shown)
            if (pictures[shown.flip].shownAt < 0) pictures[shown.flip].shownAt = shown.at;
    }

    // Every failure of the run, in words, with the time it is judged at.
    std::vector<std::pair<PaceTime, std::string>> failures() const;
    std::string traceUntil(PaceTime t) const {
        std::string out;
        std::vector<const TraceLine*> lines;
        for (const TraceLine& line : trace)
            if (line.t <= t) lines.push_back(&line);
        const char* wanted = std::getenv("FRONTLINE_PACE_TRACE_LINES");
        const std::size_t most = wanted != nullptr ? std::strtoul(wanted, nullptr, 10) : 40;
        const std::size_t from = lines.size() > most ? lines.size() - most : 0;
        for (std::size_t i = from; i < lines.size(); ++i)
            out += "  " + std::to_string(lines[i]->t / 1000) + " us: " + lines[i]->what + "\n";
        return out;
    }

  private:
    // The game's own time: drawing, polling, a stall of the machine.
    void work(PaceTime length, const char* what) {
        while (nextStall < s.stalls.size() && s.stalls[nextStall].first <= sim->t) {
            addBusy(sim->t, sim->t + s.stalls[nextStall].second);
            sim->t += s.stalls[nextStall].second;
            note("the machine stalls");
            ++nextStall;
        }
        addBusy(sim->t, sim->t + length);
        sim->t += length;
        if (tracing && length > 0) note(what);
    }
    void draw(PaceTime usual) {
        const bool slow = std::bernoulli_distribution(s.slowChance)(*draws);
        work(slow ? s.slowDraw : usual, slow ? "draws slowly" : "draws");
    }
    // The game's time between two moments, spent drawing, polling or stalled.
    PaceTime busyBetween(PaceTime from, PaceTime to) const { return busyBy(to) - busyBy(from); }
    // The game's time until `t`: its busy stretches come one after another.
    PaceTime busyBy(PaceTime t) const {
        const auto after = std::upper_bound(busy.begin(), busy.end(), t,
                                            [](PaceTime at, const Busy& b) { return at < b.from; });
        if (after == busy.begin()) return 0;
        const Busy& b = *(after - 1);
        return b.before + std::min(t, b.to) - b.from;
    }
    // The longest single thing the game did (a draw, a poll, a stall) between two moments.
    PaceTime longestBusy(PaceTime from, PaceTime to) const {
        auto b = std::upper_bound(busy.begin(), busy.end(), from,
                                  [](PaceTime at, const Busy& b) { return at < b.from; });
        if (b != busy.begin()) --b;
        PaceTime longest = 0;
        for (; b != busy.end() && b->from < to; ++b)
            longest = std::max(longest, b->to - b->from);
        return longest;
    }
    void addBusy(PaceTime from, PaceTime to) {
        const PaceTime before =
            busy.empty() ? 0 : busy.back().before + busy.back().to - busy.back().from;
        busy.push_back({from, to, before});
    }
    void note(const std::string& what) {
        if (tracing) trace.push_back({sim->t, what});
    }

    bool pollEmpty() {
        const std::size_t shownBefore = sim->run.shown.size();
        work(10'000, "polls");
        const bool empty = s.build == Build::Browser ? browser.isEventQueueEmpty()
                                                     : desktop.isEventQueueEmpty(nullptr);
        noteShown(shownBefore, empty ? "the queue is empty" : "an event waits");
        return empty;
    }
    void take() {
        const std::size_t i = sim->taken++;
        EventRecord e;
        e.since = std::max(s.arrivals[i], phaseStart);
        e.ready = std::max(e.since, lastHandled);
        e.takenAt = sim->t;
        e.screen = pictures.empty() ? Screen::Menu : pictures.back().screen;
        e.firstPicture = sim->run.flips;
        events.push_back(e);
        note("takes event " + std::to_string(i));
    }
    void flip(Screen screen, int pose) {
        const std::size_t shownBefore = sim->run.shown.size();
        sim->drawn = sim->run.flips++;
        sim->drawnDue = s.build == Build::Browser ? browser.rule().due() : desktop.rule().due();
        pictures.push_back({screen, pose, pose < 0 ? -1 : steps, sim->t, -1, phaseIndex});
        if (s.build == Build::Browser)
            browser.flip();
        else
            desktop.flip();
        flipEnds.push_back({sim->t, screen == Screen::Match});
        noteShown(shownBefore, "flips picture " + std::to_string(sim->drawn) + " (" +
                                   nameOf(screen) +
                                   (pose < 0    ? ""
                                    : pose == 0 ? ", pose A"
                                                : ", pose B") +
                                   ")");
    }
    void rest(PaceTime length) {
        const std::size_t shownBefore = sim->run.shown.size();
        if (s.build == Build::Browser) {
            browser.rest(double(length) / PACE_SECOND);
        } else {
            desktop.rest(double(length) / PACE_SECOND);
        }
        noteShown(shownBefore, "rests " + std::to_string(length / MS) + " ms");
    }
    void noteShown(std::size_t shownBefore, const std::string& what) {
        if (!tracing) return;
        std::string line = what;
        for (std::size_t i = shownBefore; i < sim->run.shown.size(); ++i)
            line += "; picture " + std::to_string(sim->run.shown[i].flip) + " shown at " +
                    std::to_string(sim->run.shown[i].at / 1000) + " us";
        note(line);
    }

    void playIntro(const Phase& phase) {
        for (PaceTime restLength : introRests()) {
            draw(phase.draw);
            flip(Screen::Intro, -1);
            rest(restLength);
        }
    }
    void playMenu(const Phase& phase) {
        const PaceTime until = sim->t + phase.length;
        // The menu shows its page at once, then draws and flips once per event.
        draw(phase.draw);
        flip(Screen::Menu, -1);
        while (sim->t < until) {
            if (pollEmpty()) continue;
            take();
            draw(phase.draw);
            lastHandled = sim->t;
            flip(Screen::Menu, -1);
        }
    }
    void playMatch(const Phase& phase) {
        const PaceTime until = sim->t + phase.length;
        matchPhases.push_back({sim->t, until, steps, phase.draw});
        while (sim->t < until) {
            while (!pollEmpty()) {
                take();
                lastHandled = sim->t;
            }
            for (int pose = 0; pose < 2; ++pose) {
                draw(phase.draw);
                flip(Screen::Match, pose);
            }
            ++steps;
        }
        matchPhases.back().lastStep = steps;
        matchPhases.back().end = sim->t;
    }

    struct MatchPhase {
        PaceTime start, end;
        std::int64_t firstStep;
        PaceTime draw;
        std::int64_t lastStep = 0;
    };

    const Scenario& s;
    bool tracing;
    Simulation simulation;
    DesktopPace desktop;
    FramePace browser;
    std::mt19937_64* draws = nullptr;
    std::size_t nextStall = 0;
    PaceTime phaseStart = 0, lastHandled = 0, end = 0;
    std::size_t phaseIndex = 0;
    std::int64_t steps = 0;
    struct Busy {
        PaceTime from, to;
        PaceTime before; // the game's time before this stretch
    };
    std::vector<Busy> busy;
    std::vector<Picture> pictures;
    std::vector<EventRecord> events;
    std::vector<std::pair<PaceTime, bool>> flipEnds; // when each flip returned; in a match?
    std::vector<MatchPhase> matchPhases;
    std::vector<TraceLine> trace;

    friend std::vector<std::pair<PaceTime, std::string>> judgeRun(const GeneratedRun&);
};

std::vector<std::pair<PaceTime, std::string>> GeneratedRun::failures() const {
    std::vector<std::pair<PaceTime, std::string>> found;
    const auto fail = [&](PaceTime at, const std::string& what) { found.push_back({at, what}); };
    const PaceTime period = PACE_SECOND / s.refresh.hz;
    const PaceTime flipTime = FlipPace::FLIP_TIME;
    // A display's frame may come late by its jitter, and sleeps end a little late.
    const PaceTime slack = 2 * s.refresh.jitter + MS;

    // (a) Before the desktop game waits, its last picture is on the screen.
    for (std::int64_t picture : sim->unshownAtWait)
        fail(pictures[picture].flippedAt,
             "picture " + std::to_string(picture) + " was still unshown when the game waited");
    // (a) A picture left unshown is followed by a shown one within a flip's time of waiting.
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        if (pictures[k].shownAt >= 0) continue;
        PaceTime next = -1;
        std::size_t nextIndex = k + 1;
        for (; nextIndex < pictures.size() && next < 0; ++nextIndex)
            next = pictures[nextIndex].shownAt;
        const PaceTime from = pictures[k].flippedAt;
        if (next < 0) {
            if (end - from - busyBetween(from, end) > flipTime + period + slack)
                fail(from, "picture " + std::to_string(k) + " and every one after it unshown");
            continue;
        }
        const PaceTime waited = next - from - busyBetween(from, next);
        if (waited > flipTime + period + slack)
            fail(from, "picture " + std::to_string(k) + " unshown, and the game waited " +
                           std::to_string(waited / 1000) + " us before showing a later one");
        // A screen that goes on to the events that wait rather than show its picture does so
        // for a flip's time at most: it still shows its latest page 60 times a second (but
        // for the last event's draw, and the picture's own).
        if (pictures[k].screen == Screen::Menu &&
            pictures[nextIndex - 1].phase == pictures[k].phase &&
            next - from > 2 * flipTime + period + 2 * longestBusy(from, next) + slack)
            fail(from, "picture " + std::to_string(k) + " unshown, and the next shown " +
                           std::to_string((next - from) / 1000) + " us later");
    }
    // (b) An event changes the picture within two flips' time.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const EventRecord& e = events[i];
        PaceTime shown = -1;
        for (std::size_t j = e.firstPicture; j < pictures.size() && shown < 0; ++j)
            shown = pictures[j].shownAt;
        if (shown < 0) {
            if (end - e.ready - busyBetween(e.ready, end) > 3 * (flipTime + period) + slack)
                fail(e.ready, "event " + std::to_string(i) + " never changed the picture");
            continue;
        }
        const PaceTime waited = shown - e.ready - busyBetween(e.ready, shown);
        // A display that syncs shows a flip at its first refresh after the flip is due. A
        // match looks at its events once a step, before it draws pose A: one that comes just
        // after that look waits for the step's two flips first.
        const int flips = e.screen == Screen::Match ? 3 : 2;
        if (waited > flips * std::max(flipTime, period) + period + slack)
            fail(e.ready, "event " + std::to_string(i) +
                              " changed the picture after the game waited " +
                              std::to_string(waited / 1000) + " us");
    }
    // Events are never taken at the pace of the pictures: from its arrival (or the start of the
    // screen that takes it), an event waits for the game's handling of those before it, and
    // for no more than one picture shown each flip's time of that handling.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const EventRecord& e = events[i];
        const PaceTime handling = busyBetween(e.since, e.takenAt);
        const PaceTime waited = e.takenAt - e.since - handling;
        const PaceTime allowed =
            (handling / (flipTime - FlipPace::EARLY) + 2) * (flipTime + period + slack);
        if (waited > allowed)
            fail(e.takenAt, "event " + std::to_string(i) + " taken after the game waited " +
                                std::to_string(waited / 1000) + " us besides " +
                                std::to_string(handling / 1000) + " us of handling");
    }
    // (c) In a match: no burst after a pause (the game makes up for a moment of lateness, no
    // longer than LAG, by showing late flips late, but a pause is not made up: six flips are
    // due in 100 ms, and one more may fall in at each edge of the window), every step seen,
    // the poses alternating.
    for (std::size_t i = 1; i < flipEnds.size(); ++i) {
        // The rule counts a pause from the frame a flip was offered, which may come a flip's
        // time and two of the display's frames before the flip returns. (A shorter gap, a
        // screen loaded in less than PAUSE, is made up as any lateness is.)
        if (flipEnds[i].first - flipEnds[i - 1].first <= FlipPace::PAUSE + flipTime + 2 * period)
            continue;
        std::int64_t inMatch = 0;
        for (std::size_t j = i;
             j < flipEnds.size() && flipEnds[j].first - flipEnds[i].first < 100 * MS; ++j)
            inMatch += flipEnds[j].second;
        if (inMatch > 8)
            fail(flipEnds[i].first, std::to_string(inMatch) + " flips within 100 ms of a pause");
    }
    std::map<std::int64_t, bool> stepSeen;
    std::map<std::int64_t, PaceTime> stepAt;
    const Picture* lastShownMatch = nullptr;
    std::vector<const Picture*> byShowing;
    for (const Shown& shown : sim->run.shown)
        byShowing.push_back(&pictures[shown.flip]);
    for (const Picture& p : pictures)
        if (p.screen == Screen::Match) {
            stepSeen[p.step] = stepSeen[p.step] || p.shownAt >= 0;
            stepAt.emplace(p.step, p.flippedAt);
        }
    for (const auto& [step, seen] : stepSeen)
        if (!seen && step + 1 < steps)
            fail(stepAt[step], "step " + std::to_string(step) + " never seen");
    for (const Picture* p : byShowing) {
        if (p->screen != Screen::Match) {
            lastShownMatch = nullptr;
            continue;
        }
        // The same pose twice in a row, in one match, with no pause between (which starts the
        // schedule afresh) and no stall of the machine.
        if (lastShownMatch != nullptr && lastShownMatch->pose == p->pose &&
            p->shownAt - lastShownMatch->shownAt <= FlipPace::PAUSE &&
            busyBetween(lastShownMatch->shownAt, p->shownAt) < period)
            fail(p->shownAt, "pose " + std::to_string(p->pose) + " shown twice in a row");
        lastShownMatch = p;
    }
    // 30 steps a second where the machine keeps up (small draws, no stall) and the display
    // shows 30 frames a second or more.
    for (const MatchPhase& m : matchPhases) {
        const bool keepsUp = m.draw <= 3 * MS && s.slowChance == 0 &&
                             std::none_of(s.stalls.begin(), s.stalls.end(), [&](const auto& st) {
                                 return st.first < m.end && st.first + st.second > m.start;
                             });
        if (!keepsUp || m.end - m.start < 2 * PACE_SECOND ||
            (s.build != Build::DesktopUnsynced && s.refresh.hz < 30))
            continue;
        // The first step starts with the match, the last ends with it.
        const double rate =
            double(m.lastStep - m.firstStep - 1) * PACE_SECOND / double(m.end - m.start);
        // (Within two seconds, the frame or two a match's start may wait count for a step.)
        if (rate < 28 || rate > 32)
            fail(m.end, "a match ran at " + std::to_string(rate) + " steps a second");
    }
    return found;
}

TEST(FlipPace, TheTitleMenuShowsAfterTheIntroHoweverLateItsFirstPageIsFlipped) {
    // The intro's 77 flips (it never polls, so its last counts as a step's second), then the
    // title menu's first page, flipped once after the menu has loaded, and a wait for a click.
    // On a display that holds its flips, a first page flipped two flips or more after it was
    // due (a load of 40 to 80 ms on a busy machine) was drawn and never shown: the window stayed
    // black, the intro's last picture, until the mouse moved.
    for (PaceTime load = 0; load <= FlipPace::PAUSE; load += 5 * MS) {
        Simulation simulation{Build::DesktopSynced, {60, 0, 0}};
        sim = &simulation;
        DesktopPace desktop(SIM_DESKTOP);
        for (PaceTime rest : introRests()) {
            sim->t += MS;
            sim->drawn = sim->run.flips++;
            desktop.flip();
            desktop.rest(double(rest) / PACE_SECOND);
        }
        sim->t += load;
        const std::int64_t menuPage = sim->drawn = sim->run.flips++;
        desktop.flip();
        for (int poll = 0; poll < 300; ++poll) {
            sim->t += 10'000;
            desktop.isEventQueueEmpty(nullptr);
        }
        EXPECT_EQ(sim->presented, menuPage) << "menu loaded in " << load / MS << " ms";
        EXPECT_TRUE(sim->unshownAtWait.empty()) << "menu loaded in " << load / MS << " ms";
        sim = nullptr;
    }
}

// The intro's fades: each step a flip and a 5 ms rest. On the desktop the rest falls within the
// flip's sleep until the next is due, and a step takes one flip's time; in the browser a shown
// flip waits for the frame that takes the next, and the rest counts from the frame that showed
// it, so a step takes one flip's time there too. From the first step of the first fade to the
// title menu's first page (three fades, the title's hold between them) the intro then takes
// the hold and one flip a step, on every display of 60 frames a second or more; on a 30 Hz
// display, which cannot show every step, the browser's takes as long as the desktop's. A pace
// that made the browser's flip after a rest wait for a frame of its own, and then for the one
// that takes the next flip, took nearly two frames a step: 3.3 s at 60 Hz instead of 2.6.
TEST(FlipPace, AnIntroFadeStepTakesOneFlipsTimeInEveryBuild) {
    const std::vector<PaceTime> rests = introRests();
    // The first fade's first step is the first picture with a short rest; the title's hold is
    // the one long rest after it.
    std::size_t firstStep = 0;
    while (rests[firstStep] >= FlipPace::PAUSE)
        ++firstStep;
    std::int64_t fadeSteps = 0;
    PaceTime hold = 0;
    for (std::size_t i = firstStep; i < rests.size(); ++i) {
        if (rests[i] < FlipPace::PAUSE)
            ++fadeSteps;
        else
            hold += rests[i];
    }
    const PaceTime figure = hold + fadeSteps * FlipPace::FLIP_TIME;

    // From the first fade step's showing to the menu's first page's, in a build at `hz`.
    const auto span = [&](Build build, int hz) {
        Simulation simulation{build, {hz, 3 * MS, 0}};
        sim = &simulation;
        DesktopPace desktop(SIM_DESKTOP);
        FramePace browser;
        const auto flip = [&] {
            sim->t += MS; // the draw
            sim->drawn = sim->run.flips++;
            if (build == Build::Browser)
                browser.flip();
            else
                desktop.flip();
        };
        for (PaceTime rest : rests) {
            flip();
            if (build == Build::Browser)
                browser.rest(double(rest) / PACE_SECOND);
            else
                desktop.rest(double(rest) / PACE_SECOND);
        }
        const std::int64_t menuPage = sim->run.flips;
        flip();
        for (int poll = 0; poll < 300; ++poll) {
            sim->t += 10'000;
            if (build == Build::Browser)
                browser.isEventQueueEmpty();
            else
                desktop.isEventQueueEmpty(nullptr);
        }
        PaceTime from = -1, to = -1;
        for (const Shown& shown : sim->run.shown) {
            if (from < 0 && shown.flip >= std::int64_t(firstStep)) from = shown.at;
            if (shown.flip == menuPage) to = shown.at;
        }
        sim = nullptr;
        EXPECT_GE(to, 0) << nameOf(build) << " at " << hz << " Hz never showed the menu";
        return to - from;
    };

    const auto ms = [](PaceTime t) { return double(t) / MS; };
    for (int hz : {60, 75, 120, 144, 240}) {
        // A frame's lateness at either end, and the hold's end waiting for a frame.
        const PaceTime slack = 2 * PACE_SECOND / hz;
        for (Build build : {Build::DesktopSynced, Build::DesktopUnsynced, Build::Browser}) {
            const PaceTime took = span(build, hz);
            EXPECT_LE(std::abs(took - figure), slack)
                << nameOf(build) << " at " << hz << " Hz: the intro's fades took " << ms(took)
                << " ms, its hold and one flip a fade step " << ms(figure) << " ms";
        }
    }
    const PaceTime desktopAt30 = span(Build::DesktopSynced, 30);
    const PaceTime browserAt30 = span(Build::Browser, 30);
    EXPECT_LE(std::abs(browserAt30 - desktopAt30), 2 * PACE_SECOND / 30)
        << "at 30 Hz the browser's intro fades took " << ms(browserAt30) << " ms, the desktop's "
        << ms(desktopAt30) << " ms";
}

TEST(FlipPace, GeneratedRunsKeepEveryPromiseOfThePace) {
    constexpr std::uint64_t RUNS = 3000;
    int failedRuns = 0;
    // FRONTLINE_PACE_SEED runs one seed alone, to look at it closely.
    const char* one = std::getenv("FRONTLINE_PACE_SEED");
    const std::uint64_t first = one != nullptr ? std::strtoull(one, nullptr, 10) : 1;
    const std::uint64_t last = one != nullptr ? first : RUNS;
    for (std::uint64_t seed = first; seed <= last && failedRuns < 3; ++seed) {
        const Scenario scenario = generate(seed);
        std::vector<std::pair<PaceTime, std::string>> found;
        {
            GeneratedRun run(scenario, false);
            run.play();
            found = run.failures();
        }
        if (found.empty()) continue;
        ++failedRuns;
        GeneratedRun traced(scenario, true);
        traced.play();
        const auto first = traced.failures().front();
        ADD_FAILURE() << "seed " << seed << ": " << found.size() << " failures, the first at "
                      << first.first / 1000 << " us: " << first.second << "\n  " << scenario.text()
                      << "\n"
                      << traced.traceUntil(first.first + 120 * MS);
    }
}

} // namespace
