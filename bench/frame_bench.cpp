// Cost of drawing one full battlefield frame in software: the background, the head-up display,
// both lines full (five troops each, walking and striking) and a full reserve of four, into a
// 900 x 500 memory bitmap with the game's own pictures and font. No display is needed.
#include "app/MatchClock.h"
#include "bench/BenchMatch.h"

#include <allegro5/allegro.h>
#include <benchmark/benchmark.h>

namespace {

// The game's data files, a Stage and a match with full lines, built once for all benchmarks.
struct Battlefield : BenchMatch {
    ALLEGRO_BITMAP* target = nullptr;

    Battlefield() {
        // Without a display every bitmap is a memory one.
        if (!startStage()) return;
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
        startMatch();
        bool ok = false;
        for (int n = 0; n < 5; ++n) {
            Troop p = playerTroop(n);
            p.x = 350 - 60 * n;
            p.attacking = n % 2 == 0;
            match->playerLine.enqueue(p, ok);
            Troop e = enemyTroop(n);
            e.x = 400 + 60 * n;
            e.attacking = n % 2 == 1;
            match->enemyLine.enqueue(e, ok);
        }
        for (int n = 0; n < 4; ++n) {
            Troop r = playerTroop(n);
            r.countdown = 12 - n;
            match->reserveLine.enqueue(r, ok);
        }
        target = al_create_bitmap(900, 500);
    }
};

Battlefield& battlefield() {
    static Battlefield b;
    return b;
}

bool ready(benchmark::State& state) {
    Battlefield& b = battlefield();
    if (!b.target) {
        state.SkipWithError("cannot start Allegro or find the game's data files");
        return false;
    }
    al_set_target_bitmap(b.target);
    return true;
}

void fullFrame(benchmark::State& state, bool poseB) {
    if (!ready(state)) return;
    Battlefield& b = battlefield();
    for (auto _ : state) {
        b.stage->drawBackground();
        b.stage->drawMoney(b.match->player);
        b.stage->drawBaseHp(b.match->player, b.match->enemy);
        if (poseB)
            b.stage->drawTroopsPoseB(b.match->playerLine, b.match->enemyLine, b.match->reserveLine);
        else
            b.stage->drawTroopsPoseA(b.match->playerLine, b.match->enemyLine, b.match->reserveLine);
        b.stage->drawTimer();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FullFramePoseA(benchmark::State& state) {
    fullFrame(state, false);
}
void BM_FullFramePoseB(benchmark::State& state) {
    fullFrame(state, true);
}

// The part of a frame that every frame must draw anyway, for comparison.
void BM_BackgroundOnly(benchmark::State& state) {
    if (!ready(state)) return;
    for (auto _ : state)
        battlefield().stage->drawBackground();
    state.SetItemsProcessed(state.iterations());
}

// Troops, labels and head-up display without the background.
void BM_TroopsAndHudOnly(benchmark::State& state) {
    if (!ready(state)) return;
    Battlefield& b = battlefield();
    for (auto _ : state) {
        b.stage->drawMoney(b.match->player);
        b.stage->drawBaseHp(b.match->player, b.match->enemy);
        b.stage->drawTroopsPoseB(b.match->playerLine, b.match->enemyLine, b.match->reserveLine);
        b.stage->drawTimer();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FullFramePoseA);
BENCHMARK(BM_FullFramePoseB);
BENCHMARK(BM_BackgroundOnly);
BENCHMARK(BM_TroopsAndHudOnly);

} // namespace
