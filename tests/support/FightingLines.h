// A match whose lines are full and fighting, shared by the allocation test and the rules
// benchmark: both fronts 50 apart and striking, a longo striking over each front, a suporte
// healing each front, and a full reserve whose head waits for room in the line. Hit points
// start so high that nobody dies within a run, so the lines stay full.
#pragma once

#include "app/Match.h"

inline constexpr int32_t TOUGH_HP = 1'000'000'000;

// A lane troop of the given kind at x, with its kind's attack and TOUGH_HP hit points.
inline Troop fighter(int kind, int x) {
    Troop t;
    t.kind = kind;
    t.x = x;
    t.hp = TOUGH_HP;
    t.attack = kind == KIND_CURTO ? 50 : kind == KIND_LONGO ? 35 : 100;
    t.attacking = false;
    return t;
}

inline void fillWithFightingLines(Match& match) {
    bool ok;
    const int playerKinds[] = {KIND_CURTO, KIND_SUPORTE, KIND_LONGO, KIND_CURTO, KIND_LONGO};
    const int enemyKinds[] = {KIND_LONGO, KIND_SUPORTE, KIND_LONGO, KIND_CURTO, KIND_CURTO};
    for (int i = 0; i < 5; ++i) {
        match.playerLine.enqueue(fighter(playerKinds[i], 400 - 50 * i), ok);
        match.enemyLine.enqueue(fighter(enemyKinds[i], 450 + 50 * i), ok);
    }
    for (int i = 0; i < 4; ++i)
        match.reserveLine.enqueue(fighter(KIND_CURTO, 0), ok);
}
