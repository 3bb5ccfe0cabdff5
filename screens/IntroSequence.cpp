// The intro: eleven animation frames, the fades and the title picture.
#include "screens/IntroSequence.h"

#include "loading/AssetLoad.h"
#include "screens/ScreenDrawing.h"

#include <allegro5/allegro.h>

#include <cstdint>

namespace {

constexpr int FRAME_COUNT = 11; // "ed0000.png" to "ed0010.png"
constexpr int TITLE = 11;       // "img_inicial.png"

void showFadeStep(const FadeStep& s, ALLEGRO_BITMAP* bitmap, int x, int y) {
    clearScreen(0, 0, 0, s.clearAlpha);
    drawTintedScreenPicture(bitmap, s.tintR, s.tintG, s.tintB, s.tintA, x, y);
    screenFlip(al_get_current_display());
    screenRest(INTRO_FADE_STEP_REST);
}

} // namespace

std::vector<FadeStep> fadeOutSteps(int step) {
    std::vector<FadeStep> steps;
    if (step <= 0) return steps; // would never end
    uint8_t level = 255;
    for (int c = 0; c <= 255; c += step) {
        steps.push_back({0, level, level, level, c});
        level = static_cast<uint8_t>(level - step);
    }
    return steps;
}

std::vector<FadeStep> fadeInSteps(int step) {
    std::vector<FadeStep> steps;
    if (step <= 0) return steps;
    for (int c = 0; c <= 255; c += step)
        steps.push_back({255, c, c, c, c});
    return steps;
}

// The first frame shows only the backdrop; every other picture becomes a texture just before
// it is first shown, once the rest after the frame before it is over (so that rest is longer by
// the conversion, about a millisecond a picture on a desktop).
IntroSequence::IntroSequence() {
    images[0] = loadBitmapAsset(INTRO_PICTURE_FILES[0]);
    for (size_t i = 1; i < INTRO_PICTURE_FILES.size(); ++i)
        images[i] = loadBitmapAssetForLater(INTRO_PICTURE_FILES[i]);
}

IntroSequence::~IntroSequence() {
    for (ALLEGRO_BITMAP*& image : images) {
        if (image != nullptr) al_destroy_bitmap(image);
        image = nullptr;
    }
}

void IntroSequence::play() {
    for (int i = 0; i < FRAME_COUNT; ++i) {
        readyForWindow(images[i]);
        drawScreenPicture(images[0], 0, 0);
        drawScreenPicture(images[i], INTRO_FRAME_X, 0);
        screenFlip(al_get_current_display());
        screenRest(INTRO_FRAME_REST);
    }
    screenRest(INTRO_AFTER_ANIMATION_REST);
    fadeOut(INTRO_FADE_OUT_STEP, images[FRAME_COUNT - 1], INTRO_FRAME_X, 0);
    readyForWindow(images[TITLE]);
    fadeIn(INTRO_FADE_IN_STEP, images[TITLE], 0, 0);
    drawScreenPicture(images[TITLE], 0, 0);
    screenFlip(al_get_current_display());
    screenRest(INTRO_TITLE_REST);
    fadeOut(INTRO_FADE_OUT_STEP, images[TITLE], 0, 0);
}

void IntroSequence::fadeOut(int step, ALLEGRO_BITMAP* bitmap, int x, int y) {
    for (const FadeStep& s : fadeOutSteps(step))
        showFadeStep(s, bitmap, x, y);
}

void IntroSequence::fadeIn(int step, ALLEGRO_BITMAP* bitmap, int x, int y) {
    for (const FadeStep& s : fadeInSteps(step))
        showFadeStep(s, bitmap, x, y);
}
