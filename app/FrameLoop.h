// The frame loop of a match: drain input, draw pose A and pose B, run the rules, show the end
// screen when a base has fallen, buy or deploy, raise the difficulty, send enemy troops.
// There is no timer: the loop runs as fast as two display flips per iteration allow, and the
// rules count iterations (income, the reserve's countdowns, the spawns, the difficulty's ticks),
// so the flips' pace is the game's speed and its balance. Each port paces them at its link: the
// game's al_flip_display and al_is_event_queue_empty are wrapped (frontline_link_wraps in
// CMakeLists.txt, windows/windows.cmake, web/web.cmake) into pacing/DesktopWraps.cpp on the
// desktops and web/platform.cpp in the browser, which apply the one rule of pacing/FlipPace.h:
// 30 iterations a second on every display. Tests link no port, and run iterations unpaced.
#pragma once

struct ALLEGRO_DISPLAY;
struct ALLEGRO_EVENT_QUEUE;
class Stage;
struct Match;

// The frame loop's input step: takes every pending event (a window close does not cut it short).
// Its looks at the queue, all before pose A and none between the two flips, are how the pace
// tells that a step begins.
void drainMatchEvents(ALLEGRO_EVENT_QUEUE* eventQueue, ALLEGRO_DISPLAY* display, Match& match,
                      bool& quitRequested);

// Both frames of an iteration: background, money, base hit points, troops, time; flip; twice.
// Each flip is screenFlip, which the port paces (see the top of this file).
void drawMatchFrames(Stage& stage, Match& match);

// One whole iteration.
void runFrameLoopIteration(Stage& stage, Match& match, ALLEGRO_DISPLAY* display,
                           ALLEGRO_EVENT_QUEUE*& eventQueue, bool& quitRequested);

// Iterations until `quitRequested` is found set at the end of one.
void runFrameLoop(Stage& stage, Match& match, ALLEGRO_DISPLAY* display,
                  ALLEGRO_EVENT_QUEUE*& eventQueue, bool& quitRequested);
