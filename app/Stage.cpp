// Stage construction: Allegro start-up and the battlefield's assets.
#include "app/Stage.h"

#include "loading/AssetLoad.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_ttf.h>

#include <cstdlib>

Stage::Stage() {
    // al_init() is this call: Allegro also arranges its own shutdown at process exit.
    systemReady = al_install_system(ALLEGRO_VERSION_INT, atexit);
    if (!systemReady) return; // nothing else can start; the entry point reports and exits
    al_init_image_addon();
    // No sound device is not an error: the game then runs silent. The mixer that the music
    // streams attach to only exists after a successful install and reservation.
    if (al_install_audio()) {
        al_init_acodec_addon();
        al_reserve_samples(1);
    }
    al_init_font_addon();
    al_init_ttf_addon();
    mouseReady = al_install_mouse();

    font = loadFontAsset(GAME_FONT_FILE, 30);
    background = loadBitmapAsset("img_fundo.jpg");
    winImage = loadBitmapAsset("img_ganhou.png");
    loseImage = loadBitmapAsset("img_perdeu.png");
    fallbackFont = al_create_builtin_font();
}
