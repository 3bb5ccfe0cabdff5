// The heal roll: how many hit points a healing troop gives, drawn from a normal distribution
// with a fresh minimal-standard generator seeded from the system clock on every call.
//
// Every step is written out here (seed reduction, generator, uniform, polar method) so the
// numbers are the same with any standard library: a seed always gives the same heal.
#pragma once

#include <cstdint>

// Heal amounts of the two sides (mean, standard deviation).
inline constexpr double PLAYER_HEAL_MEAN = 15.0, PLAYER_HEAL_SD = 5.0;
inline constexpr double ENEMY_HEAL_MEAN = 10.0, ENEMY_HEAL_SD = 2.0;

// Reads the clock and rolls.
int rollHeal(double mean, double standardDeviation);

// The calendar clock as nanoseconds since 1970, at microsecond resolution (a multiple of 1000).
int64_t healClockNanoseconds();
// The generator's first state for a clock reading in nanoseconds since 1970.
uint32_t healSeedFromClock(int64_t nanosecondsSinceEpoch);
// The standard normal value that a seed gives (polar method, first accepted pair).
double healNormalForSeed(uint32_t seed);
// The roll for a given seed: normal * standardDeviation + mean, truncated toward zero.
int rollHealWithSeed(uint32_t seed, double mean, double standardDeviation);

// The roll that combat asks for each heal: rollHeal in the game. Tests put a fixed roll here
// to see exact hit points; nothing in the game changes it.
using HealRollFunction = int (*)(double mean, double standardDeviation);
extern HealRollFunction combatHealRoll;
