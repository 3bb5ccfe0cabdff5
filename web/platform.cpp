// The browser's side of Frontline: what the web build links in beside the game's own sources.
//
// In a browser page the game's code runs on the page's only thread, and the page is drawn and
// gets its input only when that code gives the browser a turn. The game never waits for
// anything on its own (its loops poll the event queue and flip as fast as they can), the music
// streams are fed by a thread that this build does not have, and its data files arrive over the
// network while it runs. Rather than change the game for the browser, the link wraps these
// calls (-Wl,--wrap=...):
//
//   al_flip_display            the flip waits for the page's next animation frame, so each
//                              flip reaches the screen and the game keeps the pace of a
//                              display that syncs its refresh (two flips a step: 30 steps a
//                              second). A screen that refreshes faster than 60 times a second
//                              (120 and 144 Hz are common) would run the game faster, so
//                              frames that come sooner than 1/60 s after the last one the
//                              game took are passed over. The first flip tells the page that
//                              the first picture is up;
//   al_is_event_queue_empty    a poll that has not given the browser a turn for a few
//                              milliseconds waits for the next animation frame, so the title
//                              menu's and the end screen's polling loops let clicks in;
//   al_rest                    a plain timed wait of the page (Allegro's own goes through its
//                              system driver, a call through a pointer that this build's
//                              narrowed Asyncify cannot wait in; see web/web.cmake);
//   fopen, al_load_bitmap, al_load_font, al_load_audio_stream
//                              the page fetches the data files itself (what the start-up opens
//                              first, the rest once the first picture is up); a file that has
//                              not arrived yet when the game opens it makes the game wait for
//                              it, the page staying live, instead of reading as missing;
//   _al_acodec_start_feed_thread / _al_acodec_stop_feed_thread
//                              Allegro's decoders hand each music stream to a feeder thread;
//                              here the stream is put on a list instead, and every flip and
//                              poll above tops up each listed stream's free buffers from its
//                              decoder. The decoder reads the compressed file a fragment at a
//                              time, so a long piece costs its file and a few buffers, never
//                              its decoded length;
//   al_destroy_display         tells the page that the game has ended.
//
// SDL itself would give the browser a turn inside every buffer swap and every delay when it
// sees Asyncify; the game's turns are the ones above, so that is switched off (the
// SDL_EMSCRIPTEN_ASYNCIFY hint, set before main).
//
// A flip every 1/60 s keeps the game's 4 buffers of 1024 samples (93 ms) filled with room to
// spare; the one long wait without flips, the intro's rests, comes before any music plays.
#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
// Allegro's internal headers use the short name that only its own build defines.
#define ASSERT ALLEGRO_ASSERT
#include <allegro5/internal/aintern_audio.h>
#undef ASSERT
#include <emscripten.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// The game opens two streams at a time (menu and battle music); a few more slots cost nothing.
std::array<ALLEGRO_AUDIO_STREAM*, 8> fedStreams{};

// Stands in for the feeder thread, so that al_destroy_audio_stream still unloads the decoder
// (it does so only for a stream that has a feed thread).
char noThread;

double lastTurn = 0.0;
constexpr double POLL_TURN_MS = 4.0;

// The JavaScript inside these macros is not C++: clang-format would split its "=>" in two.
// clang-format off
EM_ASYNC_JS(void, waitForAnimationFrame, (), {
    await new Promise(resolve => requestAnimationFrame(resolve));
});

// The flip's wait: the next animation frame that is due. Frames are due one display period
// (1/60 s) apart, counted from the due time of the last frame taken rather than from its
// timestamp, so that on a 144 Hz screen (frames 6.9 ms apart) the game takes 60 a second
// on average and not every second one (72). A frame may come a little before its due time
// (the timestamps of a 60 Hz screen jitter), and the due time never lags more than one period
// behind the frames, so that a pause (a hidden tab) is not made up for with a burst. The loop
// stays in JavaScript: passing over a frame costs no return into the game.
EM_ASYNC_JS(void, waitForDueAnimationFrame, (), {
    const PERIOD_MS = 1000 / 60;
    const EARLY_MS = 3;
    const pace = Module.frontlineFlipPace || (Module.frontlineFlipPace = { due: -Infinity });
    await new Promise(resolve => {
        const look = time => {
            if (time < pace.due - EARLY_MS) {
                requestAnimationFrame(look);
                return;
            }
            pace.due = Math.max(pace.due, time - PERIOD_MS) + PERIOD_MS;
            resolve();
        };
        requestAnimationFrame(look);
    });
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

void awaitDataFile(const char* path) {
    if (path != nullptr && dataFileOnItsWay(path)) waitForDataFile(path);
}

bool firstPictureShown = false;

// SDL reads its hints from the environment too; this one must be set before SDL starts.
[[maybe_unused]] const bool sdlLeavesTheWaitsToUs = setenv("SDL_EMSCRIPTEN_ASYNCIFY", "0", 1) == 0;

// What Allegro's feeder thread does on each fragment event, for every free fragment now: fill
// it from the decoder (silence after the end), hand it back, and mark a finished piece as
// draining so that the mixer stops it after its last fragment.
void feed(ALLEGRO_AUDIO_STREAM* stream) {
    if (stream->is_draining || stream->feeder == nullptr) return;
    const unsigned long bytes = stream->spl.spl_data.len *
                                al_get_channel_count(stream->spl.spl_data.chan_conf) *
                                al_get_audio_depth_size(stream->spl.spl_data.depth);
    while (void* fragment = al_get_audio_stream_fragment(stream)) {
        char* data = static_cast<char*>(fragment);
        unsigned long written = stream->feeder(stream, data, bytes);
        if (stream->spl.loop == _ALLEGRO_PLAYMODE_STREAM_ONEDIR) {
            while (written < bytes && stream->spl.loop == _ALLEGRO_PLAYMODE_STREAM_ONEDIR) {
                al_rewind_audio_stream(stream);
                const unsigned long more = stream->feeder(stream, data + written, bytes - written);
                if (more == 0) break; // an empty piece would loop here for ever
                written += more;
            }
        }
        if (written < bytes) {
            const int frameSize = al_get_channel_count(stream->spl.spl_data.chan_conf) *
                                  al_get_audio_depth_size(stream->spl.spl_data.depth);
            al_fill_silence(data + written, (bytes - written) / frameSize,
                            stream->spl.spl_data.depth, stream->spl.spl_data.chan_conf);
        }
        al_set_audio_stream_fragment(stream, fragment);
        if (written != bytes && (stream->spl.loop == _ALLEGRO_PLAYMODE_STREAM_ONCE ||
                                 stream->spl.loop == _ALLEGRO_PLAYMODE_STREAM_LOOP_ONCE)) {
            stream->is_draining = true;
            return;
        }
    }
}

void feedStreams() {
    for (ALLEGRO_AUDIO_STREAM* stream : fedStreams)
        if (stream != nullptr) feed(stream);
}

void giveTheBrowserATurn() {
    waitForAnimationFrame();
    lastTurn = emscripten_get_now();
    feedStreams();
}

} // namespace

extern "C" {

void __real_al_flip_display(void);
bool __real_al_is_event_queue_empty(ALLEGRO_EVENT_QUEUE* queue);

void __wrap_al_flip_display(void) {
    __real_al_flip_display();
    if (!firstPictureShown) {
        firstPictureShown = true;
        EM_ASM({
            if (Module.onFirstPicture) Module.onFirstPicture();
        });
    }
    waitForDueAnimationFrame();
    lastTurn = emscripten_get_now();
    feedStreams();
}

bool __wrap_al_is_event_queue_empty(ALLEGRO_EVENT_QUEUE* queue) {
    if (emscripten_get_now() - lastTurn >= POLL_TURN_MS) giveTheBrowserATurn();
    return __real_al_is_event_queue_empty(queue);
}

void __wrap_al_rest(double seconds) {
    emscripten_sleep(static_cast<unsigned>(seconds * 1000.0));
    lastTurn = emscripten_get_now();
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

ALLEGRO_AUDIO_STREAM* __real_al_load_audio_stream(const char* path, size_t buffers,
                                                  unsigned int samples);
ALLEGRO_AUDIO_STREAM* __wrap_al_load_audio_stream(const char* path, size_t buffers,
                                                  unsigned int samples) {
    awaitDataFile(path);
    return __real_al_load_audio_stream(path, buffers, samples);
}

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

void __wrap__al_acodec_start_feed_thread(ALLEGRO_AUDIO_STREAM* stream) {
    stream->feed_thread = reinterpret_cast<ALLEGRO_THREAD*>(&noThread);
    for (ALLEGRO_AUDIO_STREAM*& slot : fedStreams) {
        if (slot == nullptr) {
            slot = stream;
            // The thread fills every buffer before the loader returns; so does this.
            feed(stream);
            return;
        }
    }
    // No slot left: the stream stays silent, as it would without a sound device.
}

void __wrap__al_acodec_stop_feed_thread(ALLEGRO_AUDIO_STREAM* stream) {
    for (ALLEGRO_AUDIO_STREAM*& slot : fedStreams)
        if (slot == stream) slot = nullptr;
    stream->feed_thread = nullptr;
}

} // extern "C"
