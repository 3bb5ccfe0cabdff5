// Battlefield drawing: the background, both lines of troops with their hit points, and the
// reserve row with the countdowns.
//
// Every iteration is drawn twice. Pose A shows every lane troop's first sprite; pose B shows
// its second (walking) sprite one pixel aside and two pixels up, or its attack sprite while it
// strikes, heals or stands at the opposing base. The two sides are drawn with their own
// offsets (the player's labels 30 pixels right of x, the enemy's 25; only an enemy suporte's
// attack sprite reaches 60 pixels back), because the sprites are drawn facing each other and
// the numbers must sit over their bodies. Lines are walked head to tail, each sprite followed
// by its label, player line first, then the enemy line, then the reserve row, so later troops
// cover earlier ones.
#include "app/Stage.h"
#include "battle/TroopQueue.h"
#include "render/HudPlaces.h"
#include "render/SafeDraw.h"

#include <allegro5/allegro.h>

namespace {

constexpr int LANE_Y = 100;           // top of a lane sprite in pose A and when attacking
constexpr int WALK_Y = 98;            // top of a walking sprite in pose B
constexpr int LANE_LABEL_Y = 85;      // top of a lane troop's hit points
constexpr int PLAYER_LABEL_DX = 30;   // player's hit points centred at x + 30
constexpr int ENEMY_LABEL_DX = 25;    // enemy's hit points centred at x + 25
constexpr int ATTACK_DX = 5;          // attack sprite at x + 5 ...
constexpr int ENEMY_SUPORTE_DX = -60; // ... except an enemy suporte's, at x - 60
constexpr int PLAYER_WALK_DX = -1;    // walking sprite one pixel aside, away from the enemy
constexpr int ENEMY_WALK_DX = 1;
constexpr int PLAYER_AT_BASE_X = 750; // the player's front halts here, at the enemy base
constexpr int ENEMY_AT_BASE_X = 100;  // the enemy's front halts here, at the player's base

enum class Pose { A, B };

// Tints of the rectangles that stand in for missing sprites, so the sides stay apart.
ALLEGRO_COLOR playerStandIn() {
    return al_map_rgb(40, 90, 220);
}
ALLEGRO_COLOR enemyStandIn() {
    return al_map_rgb(210, 40, 40);
}
ALLEGRO_COLOR labelColour() {
    return al_map_rgb(0, 0, 0);
}

void drawLabel(const Troop& troop, ALLEGRO_FONT* fallbackFont, int centreX, int top, int value) {
    drawCentredText(usableFont(troop.labelFont, fallbackFont), labelColour(), centreX, top,
                    numberText(value).text);
}

void drawPlayerLine(const PlayerLine& line, Pose pose, ALLEGRO_FONT* fallbackFont) {
    for (const TroopNode* node = line.head; node; node = node->next) {
        const Troop& t = node->troop;
        if (pose == Pose::A)
            drawSpriteOrStandIn(t.sprite1, t.x, LANE_Y, playerStandIn());
        else if (t.x >= PLAYER_AT_BASE_X || t.attacking)
            drawSpriteOrStandIn(t.spriteAtk, t.x + ATTACK_DX, LANE_Y, playerStandIn());
        else
            drawSpriteOrStandIn(t.sprite2, t.x + PLAYER_WALK_DX, WALK_Y, playerStandIn());
        drawLabel(t, fallbackFont, t.x + PLAYER_LABEL_DX, LANE_LABEL_Y, t.hp);
    }
}

void drawEnemyLine(const EnemyLine& line, Pose pose, ALLEGRO_FONT* fallbackFont) {
    for (const TroopNode* node = line.head; node; node = node->next) {
        const Troop& t = node->troop;
        if (pose == Pose::A) {
            drawSpriteOrStandIn(t.sprite1, t.x, LANE_Y, enemyStandIn());
        } else if (t.x <= ENEMY_AT_BASE_X || t.attacking) {
            int dx = t.kind == KIND_SUPORTE ? ENEMY_SUPORTE_DX : ATTACK_DX;
            drawSpriteOrStandIn(t.spriteAtk, t.x + dx, LANE_Y, enemyStandIn());
        } else {
            drawSpriteOrStandIn(t.sprite2, t.x + ENEMY_WALK_DX, WALK_Y, enemyStandIn());
        }
        drawLabel(t, fallbackFont, t.x + ENEMY_LABEL_DX, LANE_LABEL_Y, t.hp);
    }
}

// The same in both poses: reserved troops stand still.
void drawReserveRow(const ReserveLine& line, ALLEGRO_FONT* fallbackFont) {
    int place = 0;
    for (const TroopNode* node = line.head; node; node = node->next, ++place) {
        const Troop& t = node->troop;
        int x = RESERVE_HEAD_X - RESERVE_STEP * place;
        drawSpriteOrStandIn(t.sprite1, x, RESERVE_Y, playerStandIn());
        drawLabel(t, fallbackFont, x + RESERVE_LABEL_DX, RESERVE_LABEL_Y, t.countdown);
    }
}

void drawTroops(const PlayerLine& playerLine, const EnemyLine& enemyLine,
                const ReserveLine& reserveLine, Pose pose, ALLEGRO_FONT* fallbackFont) {
    // Held drawing lets Allegro send runs of quads from one texture (a label's glyphs, say) to
    // the graphics driver together; the order of what is drawn is kept.
    bool held = al_is_bitmap_drawing_held();
    al_hold_bitmap_drawing(true);
    drawPlayerLine(playerLine, pose, fallbackFont);
    drawEnemyLine(enemyLine, pose, fallbackFont);
    drawReserveRow(reserveLine, fallbackFont);
    al_hold_bitmap_drawing(held);
}

} // namespace

void Stage::drawBackground() {
    // Without the picture the frame is cleared, so old frames do not smear under the troops.
    if (background)
        al_draw_bitmap(background, 0, 0, 0);
    else
        al_clear_to_color(al_map_rgb(0, 0, 0));
}

void Stage::drawTroopsPoseA(const PlayerLine& playerLine, const EnemyLine& enemyLine,
                            const ReserveLine& reserveLine) {
    drawTroops(playerLine, enemyLine, reserveLine, Pose::A, fallbackFont);
}

void Stage::drawTroopsPoseB(const PlayerLine& playerLine, const EnemyLine& enemyLine,
                            const ReserveLine& reserveLine) {
    drawTroops(playerLine, enemyLine, reserveLine, Pose::B, fallbackFont);
}
