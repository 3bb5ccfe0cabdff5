// The browser's GL calls that make the page's thread wait for the GPU, kept out of the game's
// frames. In Chromium (and the other engines) WebGL runs in another process, and a call that
// answers with what the GPU has done (getError, readPixels) waits there until everything queued
// before it is finished: on a phone's processor two of them a frame halved the game's speed.
// Allegro's OpenGL code makes both at every frame, for reasons that do not hold in a page; the
// link wraps these calls (-Wl,--wrap=..., web/web.cmake):
//
//   glGetError                 Allegro clears the error flag before each batch of sprites that it
//                              hands to GL (a dozen a frame in a match) and looks at it after
//                              creating a texture, a framebuffer or a shader. Only the second
//                              matters: a picture whose texture could not be made must fail to
//                              load, as on the desktop, not show as nothing. So glGetError asks
//                              WebGL only inside the calls that make the game's textures and its
//                              display (below), and otherwise answers "no error" without asking.
//                              On entering such a call the flag is cleared for real first, so
//                              that an error left over from a frame (which Allegro's clearing
//                              used to swallow) is not taken for the call's own;
//   al_create_display          start-up: the context, its shaders, the pictures read before the
//                              window opened made textures (al_clone_bitmap below);
//   al_clone_bitmap            every picture of the game becomes a texture here (the game reads
//                              a picture into memory and converts it, loading/PictureFile.cpp);
//                              its texture is made and filled with errors checked, and it is made
//                              with ALLEGRO_NO_PRESERVE_TEXTURE, as al_create_bitmap's;
//   al_create_bitmap           every texture is made with ALLEGRO_NO_PRESERVE_TEXTURE. Allegro
//                              otherwise keeps a copy in memory of each texture and, at each flip
//                              after anything has drawn into it or locked it (a new texture, a
//                              glyph that the font add-on has just written into its cache page),
//                              reads the whole texture back with readPixels to refresh that copy,
//                              for the day the context is lost. Nothing in a page ever puts the
//                              copy back: SDL's and emscripten's WebGL code do not handle a lost
//                              context (the browser then never restores it, since no one asks
//                              it to), and Allegro uploads the copies again only when the game
//                              acknowledges a resize, which it never does. A lost context showed
//                              a black canvas before and does the same now; the copies were
//                              memory and readbacks spent for nothing. Its GL errors are not
//                              asked: the font add-on makes its glyph pages with it in the
//                              middle of frames, and a page left without a texture shows no
//                              text, as a page that failed to be made did before.
//
// What is left in a frame (binding queries, which WebGL answers from its own state, and the
// draws themselves) does not wait. tests/web/frame_gl_test.mjs keeps getError and readPixels out
// of the frames of the title menu and of a match; bench/web_phone_speed.mjs measures the speed.
#include <allegro5/allegro.h>

#include <GLES2/gl2.h>

namespace {

// How deep the game's thread is in calls whose GL errors are asked of WebGL.
int checkedCalls = 0;

extern "C" GLenum __real_glGetError(void);

// While alive, glGetError asks WebGL; the outermost clears what the frames left behind.
struct ErrorsChecked {
    ErrorsChecked() {
        // (Before the display there is no context to ask.)
        if (checkedCalls++ > 0 || al_get_current_display() == nullptr) return;
        // WebGL keeps one flag per kind of error and hands one out per call: a few at most.
        for (int i = 0; i < 8 && __real_glGetError() != GL_NO_ERROR; i++) {
        }
    }
    ~ErrorsChecked() { checkedCalls--; }
    ErrorsChecked(const ErrorsChecked&) = delete;
    ErrorsChecked& operator=(const ErrorsChecked&) = delete;
};

// While alive, new video bitmaps keep no copy of their pixels in memory.
class NoCopyKept {
public:
    NoCopyKept() : flags(al_get_new_bitmap_flags()) {
        if ((flags & ALLEGRO_MEMORY_BITMAP) == 0) al_set_new_bitmap_flags(flags | ALLEGRO_NO_PRESERVE_TEXTURE);
    }
    ~NoCopyKept() { al_set_new_bitmap_flags(flags); }
    NoCopyKept(const NoCopyKept&) = delete;
    NoCopyKept& operator=(const NoCopyKept&) = delete;

private:
    const int flags;
};

} // namespace

extern "C" {

GLenum __wrap_glGetError(void) {
    return checkedCalls > 0 ? __real_glGetError() : GL_NO_ERROR;
}

ALLEGRO_DISPLAY* __real_al_create_display(int w, int h);
ALLEGRO_DISPLAY* __wrap_al_create_display(int w, int h) {
    ErrorsChecked checked;
    return __real_al_create_display(w, h);
}

ALLEGRO_BITMAP* __real_al_clone_bitmap(ALLEGRO_BITMAP* bitmap);
ALLEGRO_BITMAP* __wrap_al_clone_bitmap(ALLEGRO_BITMAP* bitmap) {
    ErrorsChecked checked;
    NoCopyKept noCopy;
    return __real_al_clone_bitmap(bitmap);
}

ALLEGRO_BITMAP* __real_al_create_bitmap(int w, int h);
ALLEGRO_BITMAP* __wrap_al_create_bitmap(int w, int h) {
    NoCopyKept noCopy;
    return __real_al_create_bitmap(w, h);
}

} // extern "C"
