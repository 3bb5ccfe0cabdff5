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
    return sim->taken >= sim->arrivals.size() || sim->arrivals[sim->taken] > sim->t;
}
void simWaitForEvent(ALLEGRO_EVENT_QUEUE*, double seconds) {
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

const DesktopPlatform SIM_DESKTOP{simNow, simSleepUntil, simDisplayFlip, simQueueEmpty,
                                  simWaitForEvent};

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

namespace {

PlayRecord play(Build build, Refresh refresh, Workload work, PaceTime length) {
    // A page hidden for a while gets no animation frames (the game waits in a flip); a desktop
    // game stops (its window dragged).
    if (build == Build::Browser && work.pauseAt >= 0) {
        refresh.gapFrom = work.pauseAt;
        refresh.gapTo = work.pauseAt + work.pauseFor;
        work.pauseAt = -1;
    }
    Simulation simulation{build, refresh, 0, -1, 0, -1, -1, false, {}};
    sim = &simulation;
    DesktopPace desktop(SIM_DESKTOP);
    FramePace browser;
    // The match starts from the title menu, whose polls gave the page its turn: the game runs
    // within an animation frame.
    browser.afterPoll(true, 0);
    browser.afterPoll(true, PollRest::MOMENT);
    bool paused = false;
    std::int64_t frames = 0;
    while (sim->t < length) {
        if (!paused && work.pauseAt >= 0 && sim->t >= work.pauseAt) {
            paused = true;
            sim->t += work.pauseFor;
        }
        // The step's poll finds no event.
        if (build == Build::Browser) {
            browser.beforePoll();
            browser.afterPoll(true, sim->t);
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
            EXPECT_NEAR(after.shownPerSecond, shownPerSecond(build, hz), 0.5) << describe(build, hz);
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
    Simulation simulation{Build::DesktopSynced, {30, 0, 0}, 0, -1, 0, -1, -1, false, {}};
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
    } displays[] = {{Build::DesktopUnsynced, 60}, {Build::DesktopSynced, 60},
                    {Build::DesktopSynced, 144}, {Build::DesktopSynced, 30}};
    for (const auto& c : cases) {
        for (const auto& d : displays) {
            const std::string what = std::string(c.what) + ", " + nameOf(d.build) + ", " +
                                     std::to_string(d.hz) + " Hz";
            Simulation simulation{d.build, {d.hz, 0, 0}, 0, -1, 0, -1, -1, false, {}};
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
            ASSERT_GE(clickFlip, 0) << what << ": the click still waits, behind "
                                    << c.events - sim->taken << " events";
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

} // namespace
