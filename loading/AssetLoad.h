// Loading the game's data files by their fixed names from the working directory.
//
// Every picture, font and piece of music is read through these three calls. A file that
// cannot be used (absent, empty, truncated, garbage) gives a null handle and one line on
// standard error naming it, so a broken install is easy to diagnose; the rest of the game
// treats a null handle as "draw nothing" (or a stand-in) and "play nothing".
#pragma once

struct ALLEGRO_BITMAP;
struct ALLEGRO_FONT;
struct ALLEGRO_AUDIO_STREAM;

// The one TrueType font file of the game, at every size it uses.
inline constexpr const char* GAME_FONT_FILE = "tt0282m_.ttf";

ALLEGRO_BITMAP* loadBitmapAsset(const char* fileName);
ALLEGRO_FONT* loadFontAsset(const char* fileName, int size);
// Null also when no sound device could be started: there is nothing to stream to.
ALLEGRO_AUDIO_STREAM* loadAudioStreamAsset(const char* fileName, int bufferCount, int samples);

// Writes the line that names a file that could not be loaded (at most once per file name).
void reportUnusableAsset(const char* fileName);
// How many distinct files have been reported so far (for tests and the start-up summary).
int unusableAssetCount();
