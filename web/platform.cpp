// The browser's side of Frontline: what the web build links in beside the game's own sources.
//
// In a browser page the game's code runs on the page's only thread, and the page is drawn and
// gets its input only when that code gives the browser a turn. The game never waits for
// anything on its own (its loops poll the event queue and flip as fast as they can), and the
// music streams are fed by a thread that this build does not have. Rather than change the
// game for the browser, the link wraps these calls (-Wl,--wrap=...):
//
//   al_flip_display            the flip waits for the page's next animation frame, so each
//                              flip reaches the screen and the game keeps the pace of a
//                              display that syncs its refresh (two flips a step: 30 steps a
//                              second on a 60 Hz screen);
//   al_is_event_queue_empty    a poll that has not given the browser a turn for a few
//                              milliseconds waits for the next animation frame, so the title
//                              menu's and the end screen's polling loops let clicks in;
//   _al_acodec_start_feed_thread / _al_acodec_stop_feed_thread
//                              Allegro's decoders hand each music stream to a feeder thread;
//                              here the stream is put on a list instead, and every flip and
//                              poll above tops up each listed stream's free buffers from its
//                              decoder. The decoder reads the compressed file a fragment at a
//                              time, so a long piece costs its file and a few buffers, never
//                              its decoded length;
//   al_destroy_display         tells the page that the game has ended.
//
// A flip every 1/60 s keeps the game's 4 buffers of 1024 samples (93 ms) filled with room to
// spare; the one long wait without flips, the intro's rests, comes before any music plays.
#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
// Allegro's internal headers use the short name that only its own build defines.
#define ASSERT ALLEGRO_ASSERT
#include <allegro5/internal/aintern_audio.h>
#undef ASSERT
#include <emscripten.h>

#include <array>

namespace {

// The game opens two streams at a time (menu and battle music); a few more slots cost nothing.
std::array<ALLEGRO_AUDIO_STREAM*, 8> fedStreams{};

// Stands in for the feeder thread, so that al_destroy_audio_stream still unloads the decoder
// (it does so only for a stream that has a feed thread).
char noThread;

double lastTurn = 0.0;
constexpr double POLL_TURN_MS = 4.0;

EM_ASYNC_JS(void, waitForAnimationFrame, (), {
    await new Promise(resolve => requestAnimationFrame(resolve));
});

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
    giveTheBrowserATurn();
}

bool __wrap_al_is_event_queue_empty(ALLEGRO_EVENT_QUEUE* queue) {
    if (emscripten_get_now() - lastTurn >= POLL_TURN_MS) giveTheBrowserATurn();
    return __real_al_is_event_queue_empty(queue);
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
