// The browser build's music: Allegro's stream feeder run on the game's turns, since the build has
// no threads, and music files read while they are still arriving (web/music_feed.cpp). The link
// wraps al_load_audio_stream and the start and stop of a stream's feeder thread into that file;
// web/platform.cpp lists every call that the build takes over, and why.
#pragma once

class FramePace;

// Tops up the free buffers of every music stream handed to the feeder from its decoder, as
// Allegro's feeder thread would: called by web/platform.cpp whenever the page has had a turn (an
// animation frame, a rest).
void feedStreams();

// The game's pace, kept by web/platform.cpp. The game gives the page its turn while it waits for
// more of a music file, and the pace must know that it no longer runs within a frame.
extern FramePace pace;
