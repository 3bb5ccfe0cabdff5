// The computer's troops: one every 25 frame-loop iterations at x = 800, of a kind drawn at
// random with weights set by the difficulty level.
#pragma once

struct Match;

inline constexpr int ENEMY_ENTRY_X = 800;
inline constexpr int SPAWN_PERIOD = 25;

// The kind for a draw r in 0..99 at a level 1..4 (the weights table).
int enemyKindForRoll(int level, int r);
// Draws r = rand() % 100 (unseeded here) and returns enemyKindForRoll.
int chooseEnemyKind(int level);

// The choice the spawn step makes after seeding: chooseEnemyKind in the game. Tests put a fixed
// choice here to play whole matches against a known enemy; nothing in the game changes it.
using EnemyKindChoice = int (*)(int level);
extern EnemyKindChoice spawnKindChoice;

// Once per iteration: counts, and every 25th iteration seeds rand with the current second and
// enqueues a computer troop at the back of the enemy line.
void spawnStep(Match& match);
