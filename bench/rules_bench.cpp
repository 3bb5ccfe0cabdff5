// The cost of the game's own rules: one whole simulation step (combat, advance, casualties,
// income, end check, buy or deploy, difficulty, spawn; no drawing, no input) with both lines
// full and fighting, and the heal roll on its own.
#include "app/Match.h"
#include "app/MatchClock.h"
#include "battle/HealRoll.h"
#include "tests/support/FightingLines.h"

#include <benchmark/benchmark.h>

namespace {

// Both lines full with their fronts 50 apart: both fronts strike, a longo strikes over each
// front and a suporte heals each front. The reserve is full too, its head waiting for room,
// and every 25th step's spawn is lost against the full enemy line. Hit points start so high
// that nobody dies within a run; should a front ever get low it is topped up again, which
// costs one compare per step.
void BM_SimulationStepFullLines(benchmark::State& state) {
    resetMatchStartAt(calendarSeconds(), calendarSeconds());
    Match match;
    fillWithFightingLines(match);
    auto endCheck = [](const Side& player, const Side& enemy) {
        return player.isDefeated() || enemy.isDefeated();
    };
    for (auto _ : state) {
        runIterationRules(match, endCheck);
        if (match.playerLine.head->troop.hp < TOUGH_HP / 2 ||
            match.enemyLine.head->troop.hp < TOUGH_HP / 2) {
            match.playerLine.head->troop.hp = TOUGH_HP;
            match.enemyLine.head->troop.hp = TOUGH_HP;
        }
        benchmark::DoNotOptimize(match.player.money);
    }
    if (match.playerLine.count != 5 || match.enemyLine.count != 5 ||
        !match.playerLine.head->troop.attacking || !match.enemyLine.head->troop.attacking)
        state.SkipWithError("the lines did not stay full and fighting");
}
BENCHMARK(BM_SimulationStepFullLines);

// One heal roll as combat makes it: a clock reading, the seed, four or more draws, a logarithm
// and a square root.
void BM_RollHeal(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(rollHeal(PLAYER_HEAL_MEAN, PLAYER_HEAL_SD));
}
BENCHMARK(BM_RollHeal);

// The same without the clock reading.
void BM_RollHealWithSeed(benchmark::State& state) {
    uint32_t seed = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rollHealWithSeed(seed, PLAYER_HEAL_MEAN, PLAYER_HEAL_SD));
        seed = seed % 2147483646 + 1;
    }
}
BENCHMARK(BM_RollHealWithSeed);

} // namespace
