// Reading one picture file into a bitmap, and making a texture of a picture once read.
//
// Both the loads by name (AssetLoad) and the start-up's read-ahead (PictureReadAhead) read
// pictures through here, so a picture has the same layout and the same pixels whichever thread
// read it, and a file cut short is never handed to Allegro's readers.
#pragma once

struct ALLEGRO_BITMAP;

// Reads a complete-looking PNG or JPEG file with the given new-bitmap flags (the calling
// thread's new-bitmap settings are left as they were); null for anything unusable. Reports
// nothing: the caller names the file.
ALLEGRO_BITMAP* decodePicture(const char* fileName, int flags);
// The new-bitmap flags for a plain memory bitmap, with nothing converting it behind our back.
int memoryOnly(int flags);
// Makes a video bitmap of a picture read into memory, for the window that is current: in the
// picture's own layout where the display has textures of it (OpenGL does), else in the layout
// the display prefers (Direct3D's), with the same pixels.
void convertForWindow(ALLEGRO_BITMAP* bitmap);
