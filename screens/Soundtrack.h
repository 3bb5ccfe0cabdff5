// Soundtrack: the game's two pieces of music, streamed from OGG files — the menu theme and the
// battle theme. Every instance opens both; either can be started on the default mixer, and
// both are closed (and silenced) when the instance is destroyed. Without a sound device, or
// with a file that cannot be opened, the matching piece is simply not heard.
#pragma once

struct ALLEGRO_AUDIO_STREAM;

class Soundtrack {
  public:
    ALLEGRO_AUDIO_STREAM* gameMusic = nullptr; // "musicaJogo.ogg"
    ALLEGRO_AUDIO_STREAM* menuMusic = nullptr; // "musicaMenu.ogg"

    Soundtrack();
    ~Soundtrack();
    Soundtrack(const Soundtrack&) = delete;
    Soundtrack& operator=(const Soundtrack&) = delete;

    void playGameMusic();
    void playMenuMusic();
};
