// close_window: asks Frontline's window to close as the close button of its title bar does, by
// posting it the system command SC_CLOSE (Windows then sends the window WM_CLOSE). The window is
// found by the class of Allegro's windows (the game has one).
#include <windows.h>

#include <cstdio>

int main() {
    HWND window = FindWindowW(L"ALEX", nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "close_window: no frontline window\n");
        return 1;
    }
    return PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
}
