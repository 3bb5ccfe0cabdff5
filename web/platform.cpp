// The browser's side of Frontline: what the web build links in beside the game's own sources
// (with web/music_feed.cpp, which plays the music).
//
// In a browser page the game's code runs on the page's only thread, and the page is drawn and
// gets its input only when that code gives the browser a turn. The game never waits for
// anything on its own (its loops poll the event queue and flip as fast as they can), the music
// streams are fed by a thread that this build does not have, and its data files arrive over the
// network while it runs. Rather than change the game for the browser, the link wraps these
// calls (-Wl,--wrap=..., made from the list of frontline_link_wraps in web/web.cmake, which the
// build checks against the wraps here and in web/music_feed.cpp):
//
//   al_flip_display, al_is_event_queue_empty
//                              paced by the game's one rule, told once in pacing/FlipPace.h,
//                              through pacing/FramePace.h; this file provides the page's waits
//                              (an animation frame, the one that takes the next flip, which the
//                              page's script asks of the rule with a plain call that does not
//                              resume the game: frontline_frame_takes) and its clock. The first
//                              flip tells the page that the first picture is up;
//   al_wait_for_event          the page hands the game every mouse move made while it waited
//                              (the intro): only the last of a run of moves waiting at the
//                              queue's front reaches the game (input/LatestMove.h);
//   al_rest                    through the pace too (FramePace::rest: a rest counts from the
//                              frame that showed the last flip), then a plain timed wait of
//                              the page for what is left of it, in which the page shows the
//                              picture last drawn (Allegro's own rest goes through its system
//                              driver, a call through a pointer that this build's Asyncify
//                              cannot wait in; see web/web.cmake);
//   fopen, al_load_bitmap, al_load_font
//                              the page fetches the data files itself (what the start-up opens
//                              first, the rest once the first picture is up); a file that has
//                              not arrived yet when the game opens it makes the game wait for
//                              it, the page staying live, instead of reading as missing;
//   al_load_audio_stream       a music file is opened as soon as its first part is there, not
//                              once all of it is (the battle's piece is 5.4 MB, and the title
//                              menu would wait for it): the decoder reads it through a file of
//                              our own that hands over what has arrived and says it cannot
//                              seek (libvorbisfile reads a seekable file's end before its
//                              start). A stream that runs ahead of the download plays silence
//                              until more arrives (the feeder), never the end of the
//                              piece or a wait of the game;
//   _al_acodec_start_feed_thread / _al_acodec_stop_feed_thread
//                              Allegro's decoders hand each music stream to a feeder thread;
//                              here the stream is put on a list instead, and every flip and
//                              poll above tops up each listed stream's free buffers from its
//                              decoder. The decoder reads the compressed file a fragment at a
//                              time, so a long piece costs its file and a few buffers, never
//                              its decoded length;
//   al_destroy_display         tells the page that the game has ended;
//   emscripten_set_window_title
//                              the window library would write the window's title (the game sets
//                              none, so an empty one) into the page's: the tab, bookmarks and an
//                              installed app keep the page's name instead.
//
// The music's wraps, al_load_audio_stream and the feeder thread's start and stop, are in
// web/music_feed.cpp, with the file that hands over what has arrived and the feeder. The GL
// calls that would make the page wait for the GPU in every frame are kept out by web/gl_calls.cpp.
//
// SDL itself would give the browser a turn inside every buffer swap and every delay when it
// sees Asyncify; the game's turns are the ones above, so that is switched off (the
// SDL_EMSCRIPTEN_ASYNCIFY hint, set before main).
#include "pacing/FramePace.h"
#include "input/LatestMove.h"
#include "web/music_feed.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

// The game's pace (pacing/FramePace.h); the music feed tells it of its waits too.
FramePace pace;

namespace {

// The JavaScript inside these macros is not C++: clang-format would split its "=>" in two.
// clang-format off
// The page's animation frames, their times in milliseconds on the page's clock. The first
// that the pacing rule takes for the next flip: the loop stays in JavaScript, so that passing
// over a frame costs no return into the game.
EM_ASYNC_JS(double, waitForFrameTaking, (), {
    return await new Promise(resolve => {
        const look = time => {
            if (Module._frontline_frame_takes(time)) resolve(time);
            else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
    });
});

EM_ASYNC_JS(double, waitForAnimationFrame, (), {
    return await new Promise(resolve => requestAnimationFrame(resolve));
});

// Whether PATH names one of the site's data files that has not arrived yet (the page then
// fetches it first, if it was not on its way already).
EM_JS(int, dataFileOnItsWay, (const char* path), {
    return Module.frontlineDataFileOnItsWay ? Module.frontlineDataFileOnItsWay(UTF8ToString(path)) : 0;
});

// Waits until the page has put PATH in the file system (or found it not on the site).
EM_ASYNC_JS(void, waitForDataFile, (const char* path), {
    await Module.frontlineDataFileArrival(UTF8ToString(path));
});
// clang-format on

// The page's clock in the pace's units.
PaceTime paceTime(double milliseconds) {
    return PaceTime(milliseconds * double(PACE_MILLISECOND));
}

// The game waits for a data file that is on its way: the page's turn, not an animation frame.
void awaitDataFile(const char* path) {
    if (path == nullptr || !dataFileOnItsWay(path)) return;
    waitForDataFile(path);
    pace.leftFrame();
}

bool firstPictureShown = false;

// SDL reads its hints from the environment too; this one must be set before SDL starts.
[[maybe_unused]] const bool sdlLeavesTheWaitsToUs = setenv("SDL_EMSCRIPTEN_ASYNCIFY", "0", 1) == 0;

} // namespace

PaceTime pageFrameTaking(const FlipPace&) {
    const PaceTime frame = paceTime(waitForFrameTaking());
    feedStreams();
    return frame;
}

PaceTime pageNextFrame() {
    const PaceTime frame = paceTime(waitForAnimationFrame());
    feedStreams();
    return frame;
}

PaceTime pageNow() {
    return paceTime(emscripten_get_now());
}

void pageRest(PaceTime length) {
    emscripten_sleep(static_cast<unsigned>((length + PACE_MILLISECOND - 1) / PACE_MILLISECOND));
}

namespace {
ALLEGRO_EVENT_QUEUE* polledQueue = nullptr; // the queue of the game's last poll
} // namespace

bool pageEventsWaiting() {
    return polledQueue != nullptr && !queueEmptyKeepingLatestMove(polledQueue);
}

extern "C" {

void __real_al_flip_display(void);

// Asked by the page's script for each animation frame while the game waits in a flip.
EMSCRIPTEN_KEEPALIVE int frontline_frame_takes(double milliseconds) {
    return pace.rule().takes(paceTime(milliseconds));
}

void __wrap_al_flip_display(void) {
    __real_al_flip_display();
    if (!firstPictureShown) {
        firstPictureShown = true;
        EM_ASM({
            if (Module.onFirstPicture) Module.onFirstPicture();
        });
    }
    pace.flip();
}

bool __wrap_al_is_event_queue_empty(ALLEGRO_EVENT_QUEUE* queue) {
    polledQueue = queue;
    return pace.isEventQueueEmpty();
}

void __wrap_al_rest(double seconds) {
    pace.rest(seconds);
    feedStreams();
}

FILE* __real_fopen(const char* path, const char* mode);
FILE* __wrap_fopen(const char* path, const char* mode) {
    awaitDataFile(path);
    return __real_fopen(path, mode);
}

ALLEGRO_BITMAP* __real_al_load_bitmap(const char* path);
ALLEGRO_BITMAP* __wrap_al_load_bitmap(const char* path) {
    awaitDataFile(path);
    return __real_al_load_bitmap(path);
}

ALLEGRO_FONT* __real_al_load_font(const char* path, int size, int flags);
ALLEGRO_FONT* __wrap_al_load_font(const char* path, int size, int flags) {
    awaitDataFile(path);
    return __real_al_load_font(path, size, flags);
}

// The page keeps its own title (see the top of this file).
void __wrap_emscripten_set_window_title(const char*) {}

// The game destroys its display only when it ends (after Quit). With ASYNCIFY this
// emscripten never reports a main() that returns after having slept (Module.onExit stays
// silent), so the page learns of the end here and can offer to play again.
void __real_al_destroy_display(ALLEGRO_DISPLAY* display);
void __wrap_al_destroy_display(ALLEGRO_DISPLAY* display) {
    __real_al_destroy_display(display);
    EM_ASM({
        if (Module.onGameEnded) Module.onGameEnded();
    });
}

} // extern "C"
