// Stage construction: Allegro start-up and the battlefield's assets.
#include "app/Stage.h"

#include "loading/AssetLoad.h"
#include "screens/IntroSequence.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_ttf.h>

#include <array>
#include <cstdlib>

namespace {

// The background, the win picture and the lose picture, in the order they are loaded.
constexpr std::array<const char*, 3> BATTLEFIELD_PICTURE_FILES = {"img_fundo.jpg", "img_ganhou.png",
                                                                  "img_perdeu.png"};

} // namespace

Stage::Stage() {
    // al_init() is this call: Allegro also arranges its own shutdown at process exit.
    systemReady = al_install_system(ALLEGRO_VERSION_INT, atexit);
    if (!systemReady) return; // nothing else can start; the entry point reports and exits
    al_init_image_addon();
    // The pictures that the first frame waits for: ours below, then the intro's. Read on the
    // second core while this one starts the sound device and opens the window, they are ready,
    // or nearly, when their owners ask for them; each owner still loads and reports its own.
    preloadPictures(BATTLEFIELD_PICTURE_FILES, INTRO_PICTURE_FILES);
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
    background = loadBitmapAssetForLater(BATTLEFIELD_PICTURE_FILES[0]);
    winImage = loadBitmapAssetForLater(BATTLEFIELD_PICTURE_FILES[1]);
    loseImage = loadBitmapAssetForLater(BATTLEFIELD_PICTURE_FILES[2]);
    fallbackFont = al_create_builtin_font();
}

void Stage::readyPicturesForWindow() {
    readyForWindow(background);
    readyForWindow(winImage);
    readyForWindow(loseImage);
}
