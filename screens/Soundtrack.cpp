// The two music streams and their playing on the default mixer.
#include "screens/Soundtrack.h"

#include "loading/AssetLoad.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

namespace {

constexpr int STREAM_BUFFERS = 4;
constexpr int STREAM_SAMPLES = 1024;

// Starts `stream` on the default mixer. No play mode is set: a stream plays through once. The
// mixer only exists when a sound device started, and Allegro aborts on a null stream or mixer,
// so either missing means silence.
void playOnDefaultMixer(ALLEGRO_AUDIO_STREAM* stream) {
    if (stream == nullptr || !al_is_audio_installed()) return;
    ALLEGRO_MIXER* mixer = al_get_default_mixer();
    if (mixer == nullptr) return;
    al_attach_audio_stream_to_mixer(stream, mixer);
    al_set_audio_stream_playing(stream, true);
}

void destroyStream(ALLEGRO_AUDIO_STREAM*& stream) {
    if (stream != nullptr) al_destroy_audio_stream(stream);
    stream = nullptr;
}

} // namespace

Soundtrack::Soundtrack() {
    gameMusic = loadAudioStreamAsset("musicaJogo.ogg", STREAM_BUFFERS, STREAM_SAMPLES);
    menuMusic = loadAudioStreamAsset("musicaMenu.ogg", STREAM_BUFFERS, STREAM_SAMPLES);
}

Soundtrack::~Soundtrack() {
    destroyStream(gameMusic);
    destroyStream(menuMusic);
}

void Soundtrack::playGameMusic() {
    playOnDefaultMixer(gameMusic);
}

void Soundtrack::playMenuMusic() {
    playOnDefaultMixer(menuMusic);
}
