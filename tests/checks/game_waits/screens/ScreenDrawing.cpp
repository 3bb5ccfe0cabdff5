// screenRest calls al_rest, which every build wraps; a wait taken as a pointer is still a
// problem here, where the call is allowed.
#include <allegro5/allegro.h>

void screenRest(double seconds) { al_rest(seconds); }

using Rest = void (*)(double);
Rest laterRest = al_rest;
