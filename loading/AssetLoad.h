// Loading the game's data files by their fixed names from the working directory, and naming
// those that cannot be used.
//
// Every picture, font and piece of music is read through these three calls. A file that
// cannot be used (absent, empty, truncated, garbage) gives a null handle and one line on
// standard error naming it, so a broken install is easy to diagnose; the rest of the game
// treats a null handle as "draw nothing" (or a stand-in) and "play nothing".
#pragma once

#include "loading/PictureReadAhead.h"

#include <span>

struct ALLEGRO_BITMAP;
struct ALLEGRO_FONT;
struct ALLEGRO_AUDIO_STREAM;

// The one TrueType font file of the game, at every size it uses.
inline constexpr const char* GAME_FONT_FILE = "tt0282m_.ttf";

ALLEGRO_BITMAP* loadBitmapAsset(const char* fileName);
// The same, for a picture that is drawn only some time after it is read: it stays a memory
// bitmap (the window's creation does not convert it either) until readyForWindow makes a
// texture of it, just before it is first drawn. Turning a picture into a texture takes a few
// milliseconds of the first thread, and the window's first frame needs few of the pictures
// read before it.
ALLEGRO_BITMAP* loadBitmapAssetForLater(const char* fileName);
// Makes a picture read by loadBitmapAssetForLater a texture of the current window; does
// nothing to a null picture, to one that is a texture already, or without a window.
void readyForWindow(ALLEGRO_BITMAP* bitmap);
// Starts reading the named pictures, `first` and `then` in this order, on a thread of their own
// (Allegro's system and image add-on must have started, the window not yet), so that the
// window's first frame need not wait for them all on one core: see PictureReadAhead. A later
// loadBitmapAsset or loadBitmapAssetForLater of one of these names takes the picture read ahead,
// waiting for it if need be. Every picture is read as a plain memory bitmap: a
// loadBitmapAssetForLater takes it as it is; a loadBitmapAsset once the window is open makes a
// texture of it; a loadBitmapAsset before the window opens (which wants the picture that the
// window's creation converts) reads the file again. Unusable files are reported by the call that
// asks for them, in its own order, just as if it had read them. A new call first waits for the
// previous batch and frees what nobody took. Where no thread can start, every call reads its own
// picture. `threadStart` is for tests that make the thread's start fail.
void preloadPictures(std::span<const char* const> first, std::span<const char* const> then,
                     PictureReadAhead::ThreadStart threadStart = PictureReadAhead::startThread);
ALLEGRO_FONT* loadFontAsset(const char* fileName, int size);
// Null also when no sound device could be started: there is nothing to stream to.
ALLEGRO_AUDIO_STREAM* loadAudioStreamAsset(const char* fileName, int bufferCount, int samples);

// Writes the line that names a file that could not be loaded (at most once per file name).
void reportUnusableAsset(const char* fileName);
// How many distinct files have been reported so far (for tests and the start-up summary).
int unusableAssetCount();
