// Battlefield drawing (placeholder: background only until the renderer lands).
#include "app/Stage.h"

#include <allegro5/allegro.h>

void Stage::drawBackground() {
    if (background)
        al_draw_bitmap(background, 0, 0, 0);
    else
        al_clear_to_color(al_map_rgb(0, 0, 0));
}
void Stage::drawTroopsPoseA(const PlayerLine&, const EnemyLine&, const ReserveLine&) {}
void Stage::drawTroopsPoseB(const PlayerLine&, const EnemyLine&, const ReserveLine&) {}
