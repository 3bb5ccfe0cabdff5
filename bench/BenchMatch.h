// The set-up that the drawing benchmarks share (frame_bench.cpp, window_loop_bench.cpp): the
// game's data files as the working folder, a Stage (which starts Allegro and loads the
// battlefield's pictures), a Match, and troops made from the match's own templates. Each
// benchmark then arranges its troops its own way, so its figures stay comparable with its
// earlier ones.
#pragma once

#include "app/Match.h"
#include "app/Stage.h"

#include <unistd.h>

struct BenchMatch {
    Stage* stage = nullptr;
    Match* match = nullptr;

    // Moves into the game's data folder and starts the Stage; false when either fails. Built
    // once for a whole benchmark run and never freed, as the game's own are freed only at its end.
    bool startStage() {
        if (chdir(FRONTLINE_ASSET_DIR) != 0) return false;
        stage = new Stage();
        return stage->systemReady;
    }
    // The match, once the Stage (and whatever the benchmark needs beside it) is up.
    void startMatch() { match = new Match(); }

    // The player's and the computer's kinds in turn (n = 0, 1, 2: curto, longo, suporte), as
    // their templates stand.
    Troop playerTroop(int n) const {
        const Troop* kinds[] = {&match->curtoTemplate, &match->longoTemplate,
                                &match->suporteTemplate};
        return *kinds[n % 3];
    }
    Troop enemyTroop(int n) const {
        const Troop* kinds[] = {&match->icurtoTemplate, &match->ilongoTemplate,
                                &match->isuporteTemplate};
        return *kinds[n % 3];
    }
};
