// A match whose lines are full and fighting, shared by the allocation test and the rules
// benchmark: both fronts striking (the player's curto and the computer's longo, a curto's reach
// apart), a suporte healing each front from right behind it, and a full reserve whose head waits
// for room in the line. Hit points start so high that nobody dies within a run, so the lines
// stay full. The troops' figures and reaches are the game's own (battle/Troop.h).
#pragma once

#include "app/Match.h"
#include "tests/support/TroopAt.h"

inline constexpr int32_t TOUGH_HP = 1'000'000'000;

// A lane troop of the given kind at x, with its kind's attack and TOUGH_HP hit points.
inline Troop fighter(int kind, int x) {
    return troopAt(kind, x).hp(TOUGH_HP);
}

inline void fillWithFightingLines(Match& match) {
    bool ok;
    const int playerKinds[] = {KIND_CURTO, KIND_SUPORTE, KIND_LONGO, KIND_CURTO, KIND_LONGO};
    const int enemyKinds[] = {KIND_LONGO, KIND_SUPORTE, KIND_LONGO, KIND_CURTO, KIND_CURTO};
    const int playerFront = 400, enemyFront = playerFront + CURTO_REACH;
    for (int i = 0; i < 5; ++i) {
        match.playerLine.enqueue(fighter(playerKinds[i], playerFront - HEAL_REACH * i), ok);
        match.enemyLine.enqueue(fighter(enemyKinds[i], enemyFront + HEAL_REACH * i), ok);
    }
    for (int i = 0; i < 4; ++i)
        match.reserveLine.enqueue(fighter(KIND_CURTO, 0), ok);
}
