// IntroSequence: the short animation that opens the game — eleven frames over a backdrop, a
// pause, a fade to black, the title picture fading up, a pause on it and a final fade. It takes
// no input and cannot be skipped; events that arrive meanwhile wait for the title menu.
#pragma once

struct ALLEGRO_BITMAP;

class IntroSequence {
  public:
    // 0: "ed0000.png" (also the backdrop), 1..10: "ed0001.png".."ed0010.png", 11:
    // "img_inicial.png".
    ALLEGRO_BITMAP* images[12] = {};

    // Loads the twelve pictures in index order.
    IntroSequence();
    // Destroys the twelve pictures.
    ~IntroSequence();
    IntroSequence(const IntroSequence&) = delete;
    IntroSequence& operator=(const IntroSequence&) = delete;

    // Plays the whole intro on the current display, blocking until it ends.
    void play();
    // Fades `bitmap` at (x, y) to black, `step` levels per flip.
    void fadeOut(int step, ALLEGRO_BITMAP* bitmap, int x, int y);
    // Fades `bitmap` at (x, y) up from black, `step` levels per flip.
    void fadeIn(int step, ALLEGRO_BITMAP* bitmap, int x, int y);
};
