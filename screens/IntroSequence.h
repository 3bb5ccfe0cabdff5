// IntroSequence: the short animation that opens the game — eleven frames over a backdrop, a
// pause, a fade to black, the title picture fading up, a pause on it and a final fade. It takes
// no input and cannot be skipped; events that arrive meanwhile wait for the title menu.
//
// The fades are described step by step by `fadeOutSteps` and `fadeInSteps` (what each flip
// clears to and tints with), so the exact levels can be checked without a window.
#pragma once

#include <array>
#include <vector>

struct ALLEGRO_BITMAP;

// The intro's twelve pictures in index order: "ed0000.png" (also the backdrop) to
// "ed0010.png", then the title "img_inicial.png".
inline constexpr std::array<const char*, 12> INTRO_PICTURE_FILES = {
    "ed0000.png", "ed0001.png", "ed0002.png", "ed0003.png", "ed0004.png", "ed0005.png",
    "ed0006.png", "ed0007.png", "ed0008.png", "ed0009.png", "ed0010.png", "img_inicial.png"};

// The intro's rests, in seconds, and its fades' levels a flip. Each fade step is a flip and a
// short rest, which the pace folds into the flip's time: from the first fade's first step to
// the title menu, the intro takes the title's rest and one flip a fade step (the tests read
// these through cmake/ScreenPlaces.cmake).
inline constexpr double INTRO_FRAME_REST = 0.1;
inline constexpr double INTRO_AFTER_ANIMATION_REST = 1.0;
inline constexpr double INTRO_TITLE_REST = 1.5;
inline constexpr double INTRO_FADE_STEP_REST = 0.005;
inline constexpr int INTRO_FADE_OUT_STEP = 15; // 18 flips, ending fully black
inline constexpr int INTRO_FADE_IN_STEP = 9;   // 29 flips, ending at level 252
// The animation frames stand right of the backdrop's edge: the first fade, which draws the last
// of them alone, leaves the strip left of it black from its first step.
inline constexpr int INTRO_FRAME_X = 105;

// One flip of a fade: the colour the whole screen is cleared to, then the picture's tint.
struct FadeStep {
    int clearAlpha; // the clear colour is black with this alpha
    int tintR, tintG, tintB, tintA;
};

// The fade to black: c from 0 by `step` while c <= 255, tint (L, L, L, c) with an 8-bit grey
// level L that starts at 255 and loses `step` per flip (wrapping modulo 256); clear to
// transparent black.
std::vector<FadeStep> fadeOutSteps(int step);
// The fade up from black: c from 0 by `step` while c <= 255, tint (c, c, c, c); clear to opaque
// black.
std::vector<FadeStep> fadeInSteps(int step);

class IntroSequence {
  public:
    // The pictures of INTRO_PICTURE_FILES, index for index.
    ALLEGRO_BITMAP* images[12] = {};

    // Loads the twelve pictures in index order (taking those that the Stage had read ahead).
    IntroSequence();
    // Destroys the twelve pictures.
    ~IntroSequence();
    IntroSequence(const IntroSequence&) = delete;
    IntroSequence& operator=(const IntroSequence&) = delete;

    // Plays the whole intro on the current display, blocking until it ends. A missing picture
    // is skipped, but every flip and rest still happens, so the intro keeps its length.
    void play();
    // Fades `bitmap` at (x, y) to black, `step` levels per flip.
    void fadeOut(int step, ALLEGRO_BITMAP* bitmap, int x, int y);
    // Fades `bitmap` at (x, y) up from black, `step` levels per flip.
    void fadeIn(int step, ALLEGRO_BITMAP* bitmap, int x, int y);
};
