// Head-up display: the player's money, both bases' hit points and the match time, each centred
// on its x with its top at the given y. The money is yellow so it stands out on the battlefield;
// everything else is black. A missing font falls back to Allegro's built-in one so the numbers
// still show.
#include "app/MatchClock.h"
#include "app/Stage.h"
#include "render/HudPlaces.h"
#include "render/SafeDraw.h"

#include <allegro5/allegro.h>

void Stage::drawMoney(const Side& player) {
    drawCentredText(usableFont(player.largeFont, fallbackFont), al_map_rgb(255, 255, 0), MONEY_X,
                    MONEY_Y, numberText(player.money).text);
}

void Stage::drawBaseHp(const Side& player, const Side& enemy) {
    ALLEGRO_COLOR black = al_map_rgb(0, 0, 0);
    drawCentredText(usableFont(player.smallFont, fallbackFont), black, PLAYER_BASE_X, BASE_Y,
                    numberText(player.baseHp).text);
    drawCentredText(usableFont(enemy.smallFont, fallbackFont), black, ENEMY_BASE_X, BASE_Y,
                    numberText(enemy.baseHp).text);
}

void Stage::drawTimer() {
    MatchClock::drawMatchTime(usableFont(font, fallbackFont));
}

void MatchClock::drawMatchTime(ALLEGRO_FONT* font) {
    // The time shown is as of the previous refresh; the refresh comes after the text, and it is
    // what moves the clock during a match (the difficulty reads `now`).
    // Subtracted in 64 bits: two 32-bit calendar readings far apart (a clock jump) must not
    // overflow; the difference is then shown modulo 2^32 like any 32-bit number.
    const auto elapsed = static_cast<int32_t>(static_cast<int64_t>(now) - start);
    drawCentredText(font, al_map_rgb(0, 0, 0), TIME_X, TIME_Y, clockText(clockFace(elapsed)).text);
    now = calendarSeconds();
}
