// The browser's side of Frontline: what the web build links in beside the game's own sources.
//
// In a browser page the game's code runs on the page's only thread, and the page is drawn and
// gets its input only when that code gives the browser a turn. The game never waits for
// anything on its own (its loops poll the event queue and flip as fast as they can), the music
// streams are fed by a thread that this build does not have, and its data files arrive over the
// network while it runs. Rather than change the game for the browser, the link wraps these
// calls (-Wl,--wrap=...):
//
//   al_flip_display            paced by the game's one pacing rule (pacing/FramePace.h): a
//                              flip that is shown waits for the page's animation frame that
//                              takes the next flip, asked of the rule for each frame by the
//                              page's script (frontline_frame_takes, a plain call that does
//                              not resume the game), so that the game takes 30 steps a second
//                              whether the screen shows 30, 60 or 144 frames a second; on a
//                              screen slower than 60 frames, a flip that would come too late
//                              is drawn over before the page shows it. The first flip tells
//                              the page that the first picture is up;
//   al_is_event_queue_empty    tells the rule that a step begins; a poll that has found
//                              nothing for a moment waits for the next animation frame, so
//                              the title menu's and the end screen's polling loops let clicks
//                              in and leave the processor alone;
//   al_rest                    a plain timed wait of the page (Allegro's own goes through its
//                              system driver, a call through a pointer that this build's
//                              narrowed Asyncify cannot wait in; see web/web.cmake);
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
//                              until more arrives (the feeder below), never the end of the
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
// SDL itself would give the browser a turn inside every buffer swap and every delay when it
// sees Asyncify; the game's turns are the ones above, so that is switched off (the
// SDL_EMSCRIPTEN_ASYNCIFY hint, set before main).
//
// A flip every 1/60 s keeps the game's 4 buffers of 1024 samples (93 ms) filled with room to
// spare; the one long wait without flips, the intro's rests, comes before any music plays.
#include "pacing/FramePace.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
// Allegro's internal headers use the short name that only its own build defines.
#define ASSERT ALLEGRO_ASSERT
#include <allegro5/internal/aintern_audio.h>
#undef ASSERT
#include <emscripten.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

// The game opens two streams at a time (menu and battle music); a few more slots cost nothing.
std::array<ALLEGRO_AUDIO_STREAM*, 8> fedStreams{};

// Stands in for the feeder thread, so that al_destroy_audio_stream still unloads the decoder
// (it does so only for a stream that has a feed thread).
char noThread;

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

// The game's pace (pacing/FramePace.h), and the page's clock in its units.
FramePace pace;

PaceTime paceTime(double milliseconds) {
    return PaceTime(milliseconds * double(PACE_MILLISECOND));
}

// The game waits for a data file that is on its way: the page's turn, not an animation frame.
void awaitDataFile(const char* path) {
    if (path == nullptr || !dataFileOnItsWay(path)) return;
    waitForDataFile(path);
    pace.leftFrame();
}

// clang-format off
// How many bytes of PATH the page has put in the file system while it is still arriving, or -1
// once it is all there or will not come (or PATH is no data file of the site).
EM_JS(double, dataFileStored, (const char* path), {
    return Module.frontlineDataFileStored ? Module.frontlineDataFileStored(UTF8ToString(path)) : -1;
});

// Waits until more than STORED bytes of PATH are in the file system, or it is settled.
EM_ASYNC_JS(void, waitForMoreOf, (const char* path, double stored), {
    await Module.frontlineDataFileMore(UTF8ToString(path), stored);
});
// clang-format on

// ---- A music file that is still arriving, read by the decoder through an ALLEGRO_FILE of our
// own: it hands over the bytes that are in the file system and cannot seek, so that
// libvorbisfile reads it from the start as a stream. A read that reaches the end of what has
// arrived before the download is done returns what there is, or nothing, and marks the file
// `starved`: the decoder takes nothing as the end of its input for now, and reads on where it
// stopped when it is asked again.
struct ArrivingFile {
    char path[256];
    int fd = -1;
    long long position = 0;
    bool starved = false;
    long long sizeWhenStarved = 0;

    long long size() const {
        struct stat st {};
        return fstat(fd, &st) == 0 ? st.st_size : 0;
    }
    // Whether the download is done (or given up): a short read is then the end of the piece.
    bool settled() const { return dataFileStored(path) < 0; }
    // Starved, and nothing has arrived since: asking the decoder again would find nothing.
    bool waitingForMore() const { return starved && size() == sizeWhenStarved && !settled(); }
};

size_t arrivingRead(ALLEGRO_FILE* file, void* into, size_t bytes) {
    auto* arriving = static_cast<ArrivingFile*>(al_get_file_userdata(file));
    ssize_t got = pread(arriving->fd, into, bytes, arriving->position);
    if (got < 0) got = 0;
    arriving->position += got;
    if (static_cast<size_t>(got) < bytes && !arriving->settled()) {
        arriving->starved = true;
        arriving->sizeWhenStarved = arriving->position;
        // libvorbisfile takes an empty read with errno set for a failure rather than an end.
        errno = 0;
    }
    return static_cast<size_t>(got);
}

bool arrivingClose(ALLEGRO_FILE* file) {
    auto* arriving = static_cast<ArrivingFile*>(al_get_file_userdata(file));
    close(arriving->fd);
    delete arriving;
    return true;
}

int64_t arrivingTell(ALLEGRO_FILE* file) {
    return static_cast<ArrivingFile*>(al_get_file_userdata(file))->position;
}

bool arrivingCannotSeek(ALLEGRO_FILE*, int64_t, int) {
    return false;
}

bool arrivingEof(ALLEGRO_FILE* file) {
    auto* arriving = static_cast<ArrivingFile*>(al_get_file_userdata(file));
    return arriving->position >= arriving->size() && arriving->settled();
}

int arrivingNoError(ALLEGRO_FILE*) {
    return 0;
}

const char* arrivingNoMessage(ALLEGRO_FILE*) {
    return "";
}

void arrivingClearError(ALLEGRO_FILE*) {}

int arrivingNoUngetc(ALLEGRO_FILE*, int) {
    return EOF;
}

off_t arrivingUnknownSize(ALLEGRO_FILE*) {
    return -1;
}

size_t arrivingNoWrite(ALLEGRO_FILE*, const void*, size_t) {
    return 0;
}

bool arrivingNothingToFlush(ALLEGRO_FILE*) {
    return true;
}

const ALLEGRO_FILE_INTERFACE arrivingFileInterface = {
    .fi_fopen = nullptr,
    .fi_fclose = arrivingClose,
    .fi_fread = arrivingRead,
    .fi_fwrite = arrivingNoWrite,
    .fi_fflush = arrivingNothingToFlush,
    .fi_ftell = arrivingTell,
    .fi_fseek = arrivingCannotSeek,
    .fi_feof = arrivingEof,
    .fi_ferror = arrivingNoError,
    .fi_ferrmsg = arrivingNoMessage,
    .fi_fclearerr = arrivingClearError,
    .fi_fungetc = arrivingNoUngetc,
    .fi_fsize = arrivingUnknownSize,
};

// The file a stream being opened reads, for the feeder to find when the stream is handed to it;
// and each fed stream's file, beside it in fedStreams (null for a file that was all there when
// it was opened).
ArrivingFile* fileBeingOpened = nullptr;
std::array<ArrivingFile*, std::tuple_size_v<decltype(fedStreams)>> fedFiles{};

ArrivingFile* arrivingFileOf(ALLEGRO_AUDIO_STREAM* stream) {
    for (size_t i = 0; i < fedStreams.size(); i++)
        if (fedStreams[i] == stream) return fedFiles[i];
    return nullptr;
}

// Opens the music file PATH while it arrives: as soon as the decoder can start it from what is
// there (its headers, at the start of the file), waiting for more bytes while it cannot.
ALLEGRO_AUDIO_STREAM* openArrivingStream(const char* path, size_t buffers, unsigned int samples,
                                         ALLEGRO_AUDIO_STREAM* (*whole)(const char*, size_t,
                                                                        unsigned int)) {
    const char* extension = std::strrchr(path, '.');
    for (;;) {
        const double stored = dataFileStored(path);
        // All there (or not to be had) meanwhile: the usual way, as on the desktop.
        if (stored < 0) return whole(path, buffers, samples);
        if (stored > 0 && extension != nullptr && std::strlen(path) < sizeof ArrivingFile::path) {
            auto* arriving = new ArrivingFile;
            std::strcpy(arriving->path, path);
            arriving->fd = open(path, O_RDONLY);
            if (arriving->fd < 0) {
                delete arriving;
                return whole(path, buffers, samples);
            }
            ALLEGRO_FILE* file = al_create_file_handle(&arrivingFileInterface, arriving);
            fileBeingOpened = arriving;
            ALLEGRO_AUDIO_STREAM* stream =
                al_load_audio_stream_f(file, extension, buffers, samples);
            fileBeingOpened = nullptr;
            if (stream != nullptr) return stream;
            const bool wantedMore = arriving->starved;
            al_fclose(file);
            // The decoder found no music in the bytes that are there: the file is damaged.
            if (!wantedMore) return nullptr;
        }
        waitForMoreOf(path, stored);
        pace.leftFrame();
    }
}

bool firstPictureShown = false;

// SDL reads its hints from the environment too; this one must be set before SDL starts.
[[maybe_unused]] const bool sdlLeavesTheWaitsToUs = setenv("SDL_EMSCRIPTEN_ASYNCIFY", "0", 1) == 0;

// What Allegro's feeder thread does on each fragment event, for every free fragment now: fill
// it from the decoder (silence after the end), hand it back, and mark a finished piece as
// draining so that the mixer stops it after its last fragment. A piece whose file is still
// arriving and that has run ahead of it is not finished: the fragment is filled with what the
// decoder had and silence, and the decoder is asked again once more has arrived.
void feed(ALLEGRO_AUDIO_STREAM* stream) {
    if (stream->is_draining || stream->feeder == nullptr) return;
    const unsigned long bytes = stream->spl.spl_data.len *
                                al_get_channel_count(stream->spl.spl_data.chan_conf) *
                                al_get_audio_depth_size(stream->spl.spl_data.depth);
    ArrivingFile* arriving = arrivingFileOf(stream);
    while (void* fragment = al_get_audio_stream_fragment(stream)) {
        char* data = static_cast<char*>(fragment);
        unsigned long written = 0;
        bool ranAhead = arriving != nullptr && arriving->waitingForMore();
        if (!ranAhead) {
            if (arriving != nullptr) arriving->starved = false;
            written = stream->feeder(stream, data, bytes);
            ranAhead = arriving != nullptr && arriving->starved;
        }
        if (!ranAhead && stream->spl.loop == _ALLEGRO_PLAYMODE_STREAM_ONEDIR) {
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
        if (!ranAhead && written != bytes &&
            (stream->spl.loop == _ALLEGRO_PLAYMODE_STREAM_ONCE ||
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

extern "C" {

void __real_al_flip_display(void);
bool __real_al_is_event_queue_empty(ALLEGRO_EVENT_QUEUE* queue);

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
    pace.beforePoll();
    const bool empty = __real_al_is_event_queue_empty(queue);
    if (!pace.afterPoll(empty, paceTime(emscripten_get_now()))) return empty;
    return __real_al_is_event_queue_empty(queue);
}

void __wrap_al_rest(double seconds) {
    emscripten_sleep(static_cast<unsigned>(seconds * 1000.0));
    pace.leftFrame();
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
    if (path == nullptr) return __real_al_load_audio_stream(path, buffers, samples);
    return openArrivingStream(path, buffers, samples, __real_al_load_audio_stream);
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

void __wrap__al_acodec_start_feed_thread(ALLEGRO_AUDIO_STREAM* stream) {
    stream->feed_thread = reinterpret_cast<ALLEGRO_THREAD*>(&noThread);
    for (ALLEGRO_AUDIO_STREAM*& slot : fedStreams) {
        if (slot == nullptr) {
            slot = stream;
            fedFiles[&slot - fedStreams.data()] = fileBeingOpened;
            // The thread fills every buffer before the loader returns; so does this.
            feed(stream);
            return;
        }
    }
    // No slot left: the stream stays silent, as it would without a sound device.
}

void __wrap__al_acodec_stop_feed_thread(ALLEGRO_AUDIO_STREAM* stream) {
    for (ALLEGRO_AUDIO_STREAM*& slot : fedStreams) {
        if (slot == stream) {
            slot = nullptr;
            fedFiles[&slot - fedStreams.data()] = nullptr;
        }
    }
    stream->feed_thread = nullptr;
}

} // extern "C"
