// Windows' side of Frontline: what the Windows build links in beside the game's own sources.
//
// The game is the desktop's, unchanged; what differs is the platform around it. Rather than
// change the game for Windows, the link wraps these calls (-Wl,--wrap=..., made from the list of
// frontline_link_wraps in windows/windows.cmake, which the build checks against the wraps here
// and in pacing/DesktopWraps.cpp):
//
//   al_install_system   the game's first call into Allegro. The game is a GUI program (no
//                       console window opens beside it), and Windows starts a GUI program with
//                       no standard error, even from a console: the lines the game writes there
//                       (each data file it cannot use is named there) would be lost. So, when the
//                       process has no standard error of its own, it attaches to the console of
//                       the program that started it, if that has one, and standard error is
//                       pointed at that console. A standard error given to the game (redirected
//                       to a file or a pipe) is left as it is.
//   al_create_display   asks for flips synced to the display's refresh, as Linux desktops sync
//                       them by default (Direct3D presents at once unless asked; OpenGL follows
//                       the driver's setting), so that a frame is never torn;
//   al_flip_display, al_is_event_queue_empty, al_rest
//                       paced by the game's one rule, told once in pacing/FlipPace.h, through
//                       pacing/DesktopWraps.cpp as on Linux; this file provides the rule's clock
//                       and its sleep (desktopClockNow, desktopSleepUntil, below) and the look at
//                       the queue (desktopQueueEmpty).
//
// The pacing sleeps in whole milliseconds, with Windows' timer at the 1 ms resolution that
// Allegro's system driver asks for at its start and keeps until its end: what is left under a
// millisecond is made up by the next flip, since each is measured from the schedule. Allegro is
// linked statically here, so the wraps catch its own calls too: it makes none to the first
// two, and its display and sound drivers call al_rest from their own threads, which the wrap
// passes straight to Allegro's (pacing/DesktopWraps.cpp paces the game's thread alone).
#include "pacing/DesktopPace.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_windows.h>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>

PaceTime desktopClockNow() {
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    // In two parts, so that the product never overflows however long the machine has run.
    const LONGLONG ticks = counter.QuadPart;
    return PaceTime(ticks / frequency) * PACE_SECOND +
           PaceTime(ticks % frequency) * PACE_SECOND / frequency;
}

extern "C" bool __real_al_is_event_queue_empty(ALLEGRO_EVENT_QUEUE* queue);

// Windows hands a program only the pointer's latest position when it asks (its mouse moves are
// made when the program reads its messages), so the queue is looked at as it is.
bool desktopQueueEmpty(ALLEGRO_EVENT_QUEUE* queue) {
    return __real_al_is_event_queue_empty(queue);
}

void desktopSleepUntil(PaceTime when) {
    // Whole milliseconds: what is left under one is made up by the next flip.
    for (PaceTime left; (left = when - desktopClockNow()) >= PACE_MILLISECOND;)
        Sleep(static_cast<DWORD>(left / PACE_MILLISECOND));
}

namespace {

void attachStandardErrorToParentConsole() {
    HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
    if (standardError != nullptr && standardError != INVALID_HANDLE_VALUE &&
        GetFileType(standardError) != FILE_TYPE_UNKNOWN)
        return;
    // Wine attaches a GUI program to its parent's console by itself: then the call fails as for
    // a program that has a console already, and that console is the one to write to.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
    HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return;
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_TEXT);
    if (descriptor < 0) {
        CloseHandle(console);
        return;
    }
    // Descriptor 2 leads to the console from now on. The C runtime gave the stream stderr no
    // descriptor when the process started without a standard error (-2; Wine's runtime does, so
    // freopen refuses to reopen it): the stream is pointed at descriptor 2.
    const bool moved = _dup2(descriptor, 2) == 0;
    _close(descriptor);
    if (!moved) return;
    SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(2)));
    stderr->_file = 2;
    std::setvbuf(stderr, nullptr, _IONBF, 0);
}

} // namespace

extern "C" {

bool __real_al_install_system(int version, int (*atexitPointer)(void (*)(void)));
ALLEGRO_DISPLAY* __real_al_create_display(int width, int height);

bool __wrap_al_install_system(int version, int (*atexitPointer)(void (*)(void))) {
    attachStandardErrorToParentConsole();
    return __real_al_install_system(version, atexitPointer);
}

ALLEGRO_DISPLAY* __wrap_al_create_display(int width, int height) {
    al_set_new_display_option(ALLEGRO_VSYNC, 1, ALLEGRO_SUGGEST);
    return __real_al_create_display(width, height);
}

} // extern "C"
