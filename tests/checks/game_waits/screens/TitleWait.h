// A header's inline code is the game's too.
#pragma once
#include <unistd.h>

inline void pauseTitle() {
    usleep(500);
}
