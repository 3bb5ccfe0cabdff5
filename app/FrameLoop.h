// The frame loop of a match: drain input, draw pose A and pose B, run the rules, show the end
// screen when a base has fallen, buy or deploy, raise the difficulty, send enemy troops.
// There is no timer: the loop runs as fast as two display flips per iteration allow, and the
// rules count iterations.
#pragma once

struct ALLEGRO_DISPLAY;
struct ALLEGRO_EVENT_QUEUE;
class Stage;
struct Match;

// The frame loop's input step: takes every pending event (a window close does not cut it short).
void drainMatchEvents(ALLEGRO_EVENT_QUEUE* eventQueue, ALLEGRO_DISPLAY* display, Match& match,
                      bool& quitRequested);

// Both frames of an iteration: background, money, base hit points, troops, time; flip; twice.
void drawMatchFrames(Stage& stage, Match& match);

// One whole iteration.
void runFrameLoopIteration(Stage& stage, Match& match, ALLEGRO_DISPLAY* display,
                           ALLEGRO_EVENT_QUEUE*& eventQueue, bool& quitRequested);

// Iterations until `quitRequested` is found set at the end of one.
void runFrameLoop(Stage& stage, Match& match, ALLEGRO_DISPLAY* display,
                  ALLEGRO_EVENT_QUEUE*& eventQueue, bool& quitRequested);
