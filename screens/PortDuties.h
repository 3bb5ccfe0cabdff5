// What the game owes the platforms it runs on: read this before a screen of your own waits,
// opens a file or starts a thread.
//
// The same game source runs on the Linux desktop, on Windows and in a browser page. Each build
// adapts the platform around it in a platform file of its own (linux/platform.cpp,
// windows/platform.cpp, web/platform.cpp with web/music_feed.cpp for the music), through
// link-time wraps of a few Allegro and C calls (each port's list in its frontline_link_wraps
// call, which every build of the port checks against the wraps its sources define:
// cmake/LinkWraps.cmake).
// That works only while the game keeps these rules; a break of one shows in the browser first,
// as a page that hangs without a word.
//
// Waiting. The game waits in three ways only, each of which the builds take over:
//   - the flip: screenFlip (ScreenDrawing.h) or flipScreen, that is al_flip_display, which the
//     builds pace by one rule (pacing/FlipPace.h, which says what the pace promises a player)
//     and through which the browser's page gets its turn;
//   - the rest: screenRest (ScreenDrawing.h), that is al_rest;
//   - the event queue, polled through takePendingEvent (app/EventDrain.h), which looks with
//     al_is_event_queue_empty and takes an event with al_wait_for_event only when one is there.
// Never al_wait_for_event on a queue that may be empty, never a sleep or a loop that spins on a
// clock: in the browser the page would never get its turn. A screen that waits for a click
// polls (the builds rest an idle poll). The game polls its queue once at the start of every
// step of a match, before it draws pose A, and not between a step's two flips: the pacing tells
// a step's first frame from its second by that poll.
//
// The browser build suspends the game inside a wait (emscripten's Asyncify), which works only
// if every function on the stack then was built to be suspended. It finds those itself by
// following direct calls from each wait back to main, at any depth; calls through a pointer it
// takes to lead to no wait (following them would make nearly every function suspendable and the
// download far larger). So a screen's author calls the waits above directly, as the screens do,
// and nothing else: never through a pointer, a std::function or a virtual function of one's
// own. (Tests put stand-ins behind screenFlip and screenRest, which never wait.)
//
// The native build with tests also reads every source of app/, battle/, render/, screens/ and
// loading/ (cmake/check-game-waits.py) and stops with the file, the line and the call when the
// game waits some other way: a sleep (al_rest called directly among them), a blocking wait
// (al_wait_for_event outside app/EventDrain.cpp, a condition's wait), a thread's join, a thread
// started outside the picture read-ahead, or one of the waits above taken as a pointer. Its
// list of what the game may do all the same names each exception by file and call:
// takePendingEvent's al_wait_for_event, screenRest's al_rest, and the read-ahead's thread, its
// wait for a picture and its join.
//
// Files. Data files are opened by name from the working directory, through fopen or Allegro's
// al_load_bitmap, al_load_font and al_load_audio_stream (loading/ does it all): the browser build
// fetches the files and makes a call that comes too early wait for its file. Any other way of
// reading one would find nothing there.
//
// Threads. The picture read-ahead (loading/PictureReadAhead.h) is the game's one thread of its
// own, and everything it does is also done without it: the browser build has no threads. The
// check above stops the build at a second one.
#pragma once
