// Input handling and the rule steps of one frame-loop iteration.
#include "app/Match.h"

#include "app/EnemySpawner.h"
#include "app/MatchClock.h"
#include "app/Recruitment.h"

#include <allegro5/allegro.h>

void handleMatchEvent(const ALLEGRO_EVENT& event, Match& match, bool& quitRequested) {
    if (event.type == ALLEGRO_EVENT_MOUSE_BUTTON_UP) {
        // A release outside the buttons leaves pendingBuy as it was, so it does not cancel an
        // earlier choice.
        buyButtonHitTest(event.mouse.x, event.mouse.y, match.pendingBuy);
    } else if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE) {
        quitRequested = true;
    }
}

void fightAdvanceAndPay(Match& match) {
    match.playerLine.fight(match.enemyLine, match.enemy);
    match.enemyLine.fight(match.playerLine, match.player);
    match.playerLine.advance();
    match.enemyLine.advance();
    match.playerLine.removeDeadFront();
    match.enemyLine.removeDeadFront(match.player);
    // Paid before buyOrDeploy runs, so 24 becomes 25 here and can buy a curto in this same
    // iteration.
    match.player.money += 1;
}

void restartMatch(Match& match) {
    match.playerLine.clear();
    match.enemyLine.clear();
    match.player.reset();
    match.reserveLine.clear();
    match.enemy.reset();
}

void recruitAndSpawn(Match& match) {
    buyOrDeploy(match);
    // Comes before spawnStep, so a level raised now already weights the kind drawn in this
    // iteration.
    updateDifficulty();
    spawnStep(match);
}
