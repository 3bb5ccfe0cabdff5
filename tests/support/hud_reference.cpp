// hud_reference OUT.png: draws the battlefield of a match at its start — background, money 0,
// both bases at full hit points, time 0:0, no troops — into a memory bitmap and saves it. Run
// in the game folder (it reads the game's data files). The window tests compare the head-up
// display of a real match against it.
#include "app/MatchClock.h"
#include "app/Stage.h"
#include "battle/Side.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hud_reference OUT.png\n");
        return 2;
    }
    Stage stage;
    if (!stage.systemReady) return 1;
    Side player;
    Side enemy;
    resetMatchStart();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* frame = al_create_bitmap(900, 500);
    al_set_target_bitmap(frame);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    stage.drawBackground();
    stage.drawMoney(player);
    stage.drawBaseHp(player, enemy);
    stage.drawTimer();
    return al_save_bitmap(argv[1], frame) ? 0 : 1;
}
