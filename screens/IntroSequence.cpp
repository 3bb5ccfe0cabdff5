// Intro sequence (placeholder until it lands).
#include "screens/IntroSequence.h"

IntroSequence::IntroSequence() {}
IntroSequence::~IntroSequence() {}
void IntroSequence::play() {}
void IntroSequence::fadeOut(int, ALLEGRO_BITMAP*, int, int) {}
void IntroSequence::fadeIn(int, ALLEGRO_BITMAP*, int, int) {}
