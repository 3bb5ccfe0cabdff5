// Mouse moves as a program meets them on Windows: only the latest. X hands a program every move
// of the pointer, and a browser page every move made while the game waited (the intro, the
// loading of a screen); a mouse that reports 1000 moves a second through the intro would leave
// the title menu 6000 of them to take before a click, each drawn as a page of its own, for
// seconds. So the Linux and browser ports look at the game's queue through
// queueEmptyKeepingLatestMove, which takes a run of moves waiting at the queue's front out of it
// and keeps the last; the game's next take (al_wait_for_event, wrapped at the link into
// input/LatestMove.cpp) gets that move first, and every other event as it came. The game reads
// no move but the last anyway: it acts on button releases, whose events carry their own place.
#pragma once

struct ALLEGRO_EVENT_QUEUE;

// Whether the game's queue is empty, once a run of moves at its front is down to its last.
bool queueEmptyKeepingLatestMove(ALLEGRO_EVENT_QUEUE* queue);
