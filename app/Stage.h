// Stage: starts Allegro and its add-ons, holds the battlefield screen's font and pictures, and
// offers the battlefield's drawing operations and the end-of-match screen.
//
// Construction starts the library (system, image, audio, codecs, fonts, mouse) and loads the
// 30-point font, the background and the win and lose pictures, before the display exists.
// The handles live for the whole run. A part of the library that cannot start is remembered
// rather than used: see `systemReady` and `mouseReady`. Without a sound device the game runs
// silent: the music streams are then never opened.
#pragma once

#include "battle/Side.h"

struct ALLEGRO_BITMAP;
struct ALLEGRO_FONT;
struct ALLEGRO_DISPLAY;
struct ALLEGRO_EVENT_QUEUE;
class PlayerLine;
class EnemyLine;
class ReserveLine;

class Stage {
  public:
    ALLEGRO_FONT* font = nullptr;         // "tt0282m_.ttf" at 30 points: the match time
    ALLEGRO_BITMAP* background = nullptr; // "img_fundo.jpg"
    ALLEGRO_BITMAP* winImage = nullptr;   // "img_ganhou.png"
    ALLEGRO_BITMAP* loseImage = nullptr;  // "img_perdeu.png"
    ALLEGRO_FONT* fallbackFont = nullptr; // Allegro's built-in font, for a missing TrueType font
    bool systemReady = false;             // al_install_system succeeded
    bool mouseReady = false;              // al_install_mouse succeeded

    // Starts Allegro and loads the four battlefield assets. The three pictures stay memory
    // bitmaps until readyPicturesForWindow: the intro's first frame does not need them.
    Stage();
    // Makes textures of the three pictures for the open window; called once the intro has
    // played, before anything draws them.
    void readyPicturesForWindow();
    // Releases nothing: the handles live until the process ends.
    ~Stage() = default;
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The battlefield picture at (0, 0); a cleared frame if it is missing.
    void drawBackground();
    // Both lines and the reserve row, in the walking/attacking pose A or pose B.
    void drawTroopsPoseA(const PlayerLine& playerLine, const EnemyLine& enemyLine,
                         const ReserveLine& reserveLine);
    void drawTroopsPoseB(const PlayerLine& playerLine, const EnemyLine& enemyLine,
                         const ReserveLine& reserveLine);

    // Head-up display: the player's money, both bases' hit points, the match time (which also
    // refreshes the match clock).
    void drawMoney(const Side& player);
    void drawBaseHp(const Side& player, const Side& enemy);
    void drawTimer();

    // The end-of-match check and screen. Returns false at once while neither base has fallen;
    // otherwise shows the win or lose picture until replay (clock and level reset) or until
    // `quitRequested` is set, and returns true.
    bool runEndScreen(Side player, Side enemy, bool& quitRequested, ALLEGRO_DISPLAY* display,
                      ALLEGRO_EVENT_QUEUE*& eventQueue);
};
