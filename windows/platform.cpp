// Windows' side of Frontline: what the Windows build links in beside the game's own sources.
//
// The game is the desktop's, unchanged; what differs is the platform around it. Rather than
// change the game for Windows, the link wraps these calls (-Wl,--wrap=..., windows/windows.cmake):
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
//                       the driver's setting), and reads the refresh rate of the monitor that the
//                       window opened on, for the pacing below.
//   al_flip_display     after the flip, waits until one refresh period has passed since the
//                       previous flip was due, so the game never flips more often than the display
//                       refreshes, whether or not the sync above was granted: at the monitor's
//                       rate, or at most 60 a second where Windows cannot say. The game takes one
//                       step per two flips, so a match runs at 30 steps a second on a 60 Hz
//                       display, as on a Linux desktop. Where the sync works, the flip itself has
//                       waited and the pacing seldom has to.
//
// The pacing sleeps in whole milliseconds, with Windows' timer at the 1 ms resolution that
// Allegro's system driver asks for at its start and keeps until its end. Each wait is measured
// from when the previous flip was due, not from when it happened, so a sleep that ends a little
// late is made up by the next one, and a flip held up by a few milliseconds of other work is
// made up by the next ones waiting less: the rate holds on average. A game that fell behind by
// more than CATCH_UP_PERIODS (a window being dragged, a machine too busy) starts afresh from
// now rather than flipping in a burst to catch up. Where the display's sync works, the flips
// wait for it whatever the pacing says, and a late frame costs a refresh as on Linux.
#include <allegro5/allegro.h>
#include <allegro5/allegro_windows.h>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

// Where Windows cannot say how often the display refreshes.
constexpr int FALLBACK_REFRESH_RATE = 60;
// How far the flips may fall behind and still be made up: a tenth of a second at 60 a second.
constexpr int CATCH_UP_PERIODS = 6;

LARGE_INTEGER counterFrequency;
LONGLONG flipPeriod = 0; // in performance-counter ticks; 0 until a display exists
LONGLONG flipDue = 0;    // when the next flip may return, in performance-counter ticks

LONGLONG now() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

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

// The refresh rate of the monitor that most of the window is on; Windows gives 0 or 1 for "the
// hardware's default", which says nothing.
int refreshRateOf(ALLEGRO_DISPLAY* display) {
    MONITORINFOEXW monitor{};
    monitor.cbSize = sizeof monitor;
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    HWND window = al_get_win_window_handle(display);
    if (window != nullptr &&
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor) &&
        EnumDisplaySettingsW(monitor.szDevice, ENUM_CURRENT_SETTINGS, &mode) &&
        mode.dmDisplayFrequency > 1)
        return static_cast<int>(mode.dmDisplayFrequency);
    return FALLBACK_REFRESH_RATE;
}

void waitForRefresh() {
    if (flipPeriod == 0) return;
    flipDue += flipPeriod;
    LONGLONG current = now();
    if (current > flipDue) {
        if (current - flipDue > CATCH_UP_PERIODS * flipPeriod) flipDue = current;
        return;
    }
    // Whole milliseconds: what is left under one is made up by the next wait.
    for (LONGLONG milliseconds;
         (milliseconds = (flipDue - current) * 1000 / counterFrequency.QuadPart) >= 1;
         current = now())
        Sleep(static_cast<DWORD>(milliseconds));
}

} // namespace

extern "C" {

bool __real_al_install_system(int version, int (*atexitPointer)(void (*)(void)));
ALLEGRO_DISPLAY* __real_al_create_display(int width, int height);
void __real_al_flip_display(void);

bool __wrap_al_install_system(int version, int (*atexitPointer)(void (*)(void))) {
    attachStandardErrorToParentConsole();
    return __real_al_install_system(version, atexitPointer);
}

ALLEGRO_DISPLAY* __wrap_al_create_display(int width, int height) {
    al_set_new_display_option(ALLEGRO_VSYNC, 1, ALLEGRO_SUGGEST);
    ALLEGRO_DISPLAY* display = __real_al_create_display(width, height);
    if (display != nullptr) {
        QueryPerformanceFrequency(&counterFrequency);
        flipPeriod = counterFrequency.QuadPart / refreshRateOf(display);
        flipDue = now();
    }
    return display;
}

void __wrap_al_flip_display(void) {
    __real_al_flip_display();
    waitForRefresh();
}

} // extern "C"
