// screenRest is al_rest, which every build wraps.
#include <allegro5/allegro.h>

using ScreenRest = void (*)(double);
ScreenRest screenRest = al_rest;
