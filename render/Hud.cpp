// Head-up display (placeholder until it lands).
#include "app/MatchClock.h"
#include "app/Stage.h"

void Stage::drawMoney(const Side&) {}
void Stage::drawBaseHp(const Side&, const Side&) {}
void Stage::drawTimer() {
    MatchClock::drawMatchTime(font);
}
void MatchClock::drawMatchTime(ALLEGRO_FONT*) {
    now = calendarSeconds();
}
