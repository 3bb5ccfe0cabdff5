/* startup_floor: the least any Allegro game can do before its first frame, the yardstick of the
 * game's start-up. It starts the system and the image add-on, opens a 900 x 500 window, loads
 * the intro's first picture from the working directory, draws it, flips once and then waits to
 * be killed. Built and run by bench/startup_time.sh beside the game. */
#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>
#include <stdio.h>

int main(void) {
    if (!al_init() || !al_init_image_addon()) return 1;
    ALLEGRO_DISPLAY* display = al_create_display(900, 500);
    if (!display) return 1;
    ALLEGRO_BITMAP* picture = al_load_bitmap("ed0000.png");
    if (!picture) {
        fprintf(stderr, "startup_floor: cannot load ed0000.png\n");
        return 1;
    }
    al_draw_bitmap(picture, 0, 0, 0);
    al_flip_display();
    for (;;)
        al_rest(1.0);
}
