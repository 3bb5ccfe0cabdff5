// End-of-match screen (placeholder until it lands).
#include "app/Stage.h"

bool Stage::runEndScreen(Side, Side, bool&, ALLEGRO_DISPLAY*, ALLEGRO_EVENT_QUEUE*&) {
    return false;
}
