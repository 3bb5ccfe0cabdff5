// The browser build's music, which Allegro would play through a thread that this build does not
// have: the link hands this file the decoders' start and stop of a stream's feeder thread, and
// the game's opening of a music file (the list at the top of web/platform.cpp says why).
//
// The feeder: each music stream is put on a list, and feedStreams, called on every flip, poll
// and rest that gives the page its turn (web/platform.cpp), tops up each listed stream's free
// buffers from its decoder, as Allegro's feeder thread does on each of its fragment events.
// A music file that is still arriving is read through an ALLEGRO_FILE of our own that hands over
// what has arrived, so the game opens it as soon as its first part is there.
//
// A flip every 1/60 s keeps the game's 4 buffers of 1024 samples (93 ms) filled with room to
// spare; the one long wait without flips, the intro's rests, comes before any music plays.
#include "web/music_feed.h"

#include "pacing/FramePace.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
// Allegro's internal headers use the short name that only its own build defines.
#define ASSERT ALLEGRO_ASSERT
#include <allegro5/internal/aintern_audio.h>
#undef ASSERT
#include <emscripten.h>

#include <array>
#include <cerrno>
#include <cstdio>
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

} // namespace

void feedStreams() {
    for (ALLEGRO_AUDIO_STREAM* stream : fedStreams)
        if (stream != nullptr) feed(stream);
}

extern "C" {

ALLEGRO_AUDIO_STREAM* __real_al_load_audio_stream(const char* path, size_t buffers,
                                                  unsigned int samples);
ALLEGRO_AUDIO_STREAM* __wrap_al_load_audio_stream(const char* path, size_t buffers,
                                                  unsigned int samples) {
    if (path == nullptr) return __real_al_load_audio_stream(path, buffers, samples);
    return openArrivingStream(path, buffers, samples, __real_al_load_audio_stream);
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
