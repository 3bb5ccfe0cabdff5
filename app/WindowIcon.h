// WindowIcon: the game's own icon on its window, for task bars and window switchers.
//
// The small pictures of assets/icon (16 to 128 pixels) are built into the executable, so the
// window gets its icon without a data file in the working directory. They are decoded into
// memory bitmaps once, right after the display is created, and handed to the display; the
// bitmaps live as long as this object, which outlives the display. When a picture cannot be
// decoded (no image add-on, damaged bytes) one line on standard error says so and the window
// keeps Allegro's default icon.
#pragma once

#include <cstddef>

struct ALLEGRO_BITMAP;
struct ALLEGRO_DISPLAY;

// One file built into the executable.
struct EmbeddedFile {
    const char* name;
    const unsigned char* bytes;
    std::size_t size;
};

// The icon pictures built in, from the smallest to the largest (generated at build time).
extern const EmbeddedFile WINDOW_ICON_PICTURES[];
extern const int WINDOW_ICON_PICTURES_COUNT;

class WindowIcon {
  public:
    static constexpr int MAX_PICTURES = 8;

    // Decodes the pictures (all of them or none) into memory bitmaps.
    WindowIcon(const EmbeddedFile* pictures = WINDOW_ICON_PICTURES,
               int count = WINDOW_ICON_PICTURES_COUNT);
    // Destroys the bitmaps.
    ~WindowIcon();
    WindowIcon(const WindowIcon&) = delete;
    WindowIcon& operator=(const WindowIcon&) = delete;

    // How many pictures were decoded: 0 when any of them failed.
    int count() const { return count_; }
    // The decoded picture i, 0 <= i < count().
    ALLEGRO_BITMAP* picture(int i) const { return pictures_[i]; }
    // Gives the display the decoded pictures as its icons; nothing when there are none.
    void setOn(ALLEGRO_DISPLAY* display) const;

  private:
    ALLEGRO_BITMAP* pictures_[MAX_PICTURES] = {};
    int count_ = 0;
};
