// Match: the objects of the battle that the entry point owns for the whole run — both sides,
// the three lines, the deployment scratch troop, the six templates, the pending purchase and
// the spawn counter — and the steps of one frame-loop iteration that act on them.
//
// The members are declared in the order in which start-up builds them. Nothing here draws or
// reads input directly: the frame loop (app/FrameLoop.cpp) does the drawing and the end screen, and
// hands mouse releases to `handleMatchEvent`, so tests can run whole iterations without a
// window.
#pragma once

#include "battle/Side.h"
#include "battle/Troop.h"
#include "battle/TroopQueue.h"

union ALLEGRO_EVENT;

struct Match {
    Side player;
    Side enemy;
    EnemyLine enemyLine{5};
    PlayerLine playerLine{5};
    ReserveLine reserveLine{4};
    Troop deployScratch;
    curto curtoTemplate;
    longo longoTemplate;
    suporte suporteTemplate;
    Icurto icurtoTemplate;
    Ilongo ilongoTemplate;
    Isuporte isuporteTemplate;
    int pendingBuy = 0;   // kind code of the buy button released last in this iteration, or 0
    int spawnCounter = 0; // iterations since the last computer troop
};

// One event taken by the frame loop's drain: a mouse release may choose a purchase, a window
// close asks to quit. Every other event is dropped.
void handleMatchEvent(const ALLEGRO_EVENT& event, Match& match, bool& quitRequested);

// The battle's part of an iteration, right after its two frames: both sides' combat, both
// lines' advance, both casualty removals (with the bounty), and the player's income.
void fightAdvanceAndPay(Match& match);
// After the end screen returned true: empties the lines and resets both sides.
void restartMatch(Match& match);
// The iteration's last rules, after the end-of-match check: buy or deploy, the difficulty
// update, the spawn step.
void recruitAndSpawn(Match& match);

// Everything of one iteration after drawing. `endCheck(player, enemy)` stands for the end-of-
// match screen: it returns true when the match ended and must restart.
template <typename EndCheck> void runIterationRules(Match& match, EndCheck&& endCheck) {
    fightAdvanceAndPay(match);
    if (endCheck(match.player, match.enemy)) restartMatch(match);
    recruitAndSpawn(match);
}
