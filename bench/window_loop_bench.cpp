// Frame-loop iterations per second in a real window: the game's own loop (both frames with full
// lines and a full reserve, then the rules of the iteration) against a loop that only draws the
// background and flips twice per iteration, in the same process and on the same display. The
// ratio says how much the troops, labels and head-up display cost next to what every frame must
// do anyway. Both loops flip unpaced, as fast as the display takes flips: the pacing that holds
// the game to 30 steps a second is the game executable's alone (linux/platform.cpp), which this
// benchmark does not link, so the comparison is of drawing, not of waiting. Needs an X display
// (run it under xvfb-run); skipped without one.
#include "app/FrameLoop.h"
#include "bench/BenchMatch.h"

#include <allegro5/allegro.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

struct Window : BenchMatch {
    ALLEGRO_DISPLAY* display = nullptr;

    Window() {
        if (!startStage()) return;
        display = al_create_display(900, 500);
        if (!display) return;
        startMatch();
        keepFull();
    }

    // Tops up both lines and the reserve after the rules have killed or deployed troops, so
    // every measured frame draws full lines (the heaviest frame a match can show).
    void keepFull() {
        bool ok = false;
        for (int n = 0; !match->playerLine.isFull(); ++n) {
            Troop t = playerTroop(match->playerLine.count + n);
            t.x = 70;
            match->playerLine.enqueue(t, ok);
        }
        for (int n = 0; !match->enemyLine.isFull(); ++n) {
            Troop t = enemyTroop(match->enemyLine.count + n);
            t.x = 800;
            match->enemyLine.enqueue(t, ok);
        }
        while (!match->reserveLine.isFull()) {
            Troop t = playerTroop(match->reserveLine.count);
            t.countdown = 12;
            match->reserveLine.enqueue(t, ok);
        }
    }

    void gameIteration() {
        drawMatchFrames(*stage, *match);
        runIterationRules(*match, [](const Side&, const Side&) { return false; });
        keepFull();
    }
    void backgroundIteration() {
        stage->drawBackground();
        al_flip_display();
        stage->drawBackground();
        al_flip_display();
    }
};

Window& window() {
    static Window w;
    return w;
}

bool ready(benchmark::State& state) {
    if (!window().match) {
        state.SkipWithError("no display (run under xvfb-run) or no game data files");
        return false;
    }
    al_set_target_backbuffer(window().display);
    return true;
}

void BM_GameLoop(benchmark::State& state) {
    if (!ready(state)) return;
    for (auto _ : state)
        window().gameIteration();
    state.counters["iterations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BackgroundLoop(benchmark::State& state) {
    if (!ready(state)) return;
    for (auto _ : state)
        window().backgroundIteration();
    state.counters["iterations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Seconds of processor time used by every thread of this process (the software renderer draws
// on threads of its own), which other programs on the machine disturb less than the wall clock.
double processSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Both loops in short alternating blocks, so that both see the same machine load; reports both
// rates and their ratio (game / background; 1 means troops and HUD cost nothing), by the wall
// clock and by the processor time of the whole process.
void BM_GameAgainstBackground(benchmark::State& state) {
    if (!ready(state)) return;
    using Clock = std::chrono::steady_clock;
    constexpr int BLOCK = 10;
    double gameWall = 0, backgroundWall = 0, gameCpu = 0, backgroundCpu = 0;
    long blocks = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        double c0 = processSeconds();
        for (int i = 0; i < BLOCK; ++i)
            window().gameIteration();
        auto t1 = Clock::now();
        double c1 = processSeconds();
        for (int i = 0; i < BLOCK; ++i)
            window().backgroundIteration();
        auto t2 = Clock::now();
        double c2 = processSeconds();
        gameWall += std::chrono::duration<double>(t1 - t0).count();
        backgroundWall += std::chrono::duration<double>(t2 - t1).count();
        gameCpu += c1 - c0;
        backgroundCpu += c2 - c1;
        ++blocks;
    }
    double iterations = static_cast<double>(blocks) * BLOCK;
    state.counters["game_it/s"] = iterations / gameWall;
    state.counters["background_it/s"] = iterations / backgroundWall;
    state.counters["ratio"] = backgroundWall / gameWall;
    state.counters["game_cpu_ms/it"] = 1000 * gameCpu / iterations;
    state.counters["background_cpu_ms/it"] = 1000 * backgroundCpu / iterations;
    state.counters["cpu_ratio"] = backgroundCpu / gameCpu;
}

BENCHMARK(BM_GameLoop)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_BackgroundLoop)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_GameAgainstBackground)->MinTime(6.0)->UseRealTime();

} // namespace
