// The frame loop of a match.
#include "app/FrameLoop.h"

#include "app/EventDrain.h"
#include "app/Match.h"
#include "app/Stage.h"
#include "screens/ScreenDrawing.h"

#include <allegro5/allegro.h>

void drainMatchEvents(ALLEGRO_EVENT_QUEUE* eventQueue, ALLEGRO_DISPLAY* display, Match& match,
                      bool& quitRequested) {
    ALLEGRO_EVENT event;
    while (takePendingEvent(eventQueue, display, event))
        handleMatchEvent(event, match, quitRequested);
}

void drawMatchFrames(Stage& stage, Match& match) {
    stage.drawBackground();
    stage.drawMoney(match.player);
    stage.drawBaseHp(match.player, match.enemy);
    stage.drawTroopsPoseA(match.playerLine, match.enemyLine, match.reserveLine);
    stage.drawTimer();
    screenFlip(al_get_current_display());

    // The scene is drawn again in full, because a flip does not promise to keep the back buffer's
    // contents.
    stage.drawBackground();
    stage.drawMoney(match.player);
    stage.drawBaseHp(match.player, match.enemy);
    stage.drawTroopsPoseB(match.playerLine, match.enemyLine, match.reserveLine);
    // Also refreshes the match clock; updateDifficulty, later in this iteration, measures from
    // this reading unless a replay resets it.
    stage.drawTimer();
    screenFlip(al_get_current_display());
}

void runFrameLoopIteration(Stage& stage, Match& match, ALLEGRO_DISPLAY* display,
                           ALLEGRO_EVENT_QUEUE*& eventQueue, bool& quitRequested) {
    drainMatchEvents(eventQueue, display, match, quitRequested);
    drawMatchFrames(stage, match);
    // The end check runs after combat and before recruiting; a quit set there reaches the loop
    // through the captured reference.
    runIterationRules(match, [&](const Side& player, const Side& enemy) {
        return stage.runEndScreen(player, enemy, quitRequested, display, eventQueue);
    });
}

void runFrameLoop(Stage& stage, Match& match, ALLEGRO_DISPLAY* display,
                  ALLEGRO_EVENT_QUEUE*& eventQueue, bool& quitRequested) {
    // From 0, spawnStep counts through 25 calls and sends the first troop on the 26th; it then
    // restarts at 1, so the next comes on the 51st.
    match.spawnCounter = 0;
    match.pendingBuy = 0;
    do {
        runFrameLoopIteration(stage, match, display, eventQueue, quitRequested);
    } while (!quitRequested);
}
