/* startup_probe DIR [PROGRAM]: starts PROGRAM (default ./frontline, the game) in DIR and prints
 * the milliseconds from its start to its first frame on screen, found by polling the root
 * window's pixels where the window appears (at the origin of a virtual X server without a window
 * manager, whose root is black). The program is then killed. Its environment gets
 * STARTUP_TRACE_T0, the start in CLOCK_MONOTONIC nanoseconds, for startup_trace.so. Built and
 * run by bench/startup_time.sh. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Any non-black pixel on a coarse grid over the 900 x 500 window area. */
static int frameShown(Display* dpy, Window root) {
    XImage* img = XGetImage(dpy, root, 0, 0, 900, 500, AllPlanes, ZPixmap);
    if (!img) return 0;
    int shown = 0;
    for (int y = 5; y < 500 && !shown; y += 20)
        for (int x = 5; x < 900 && !shown; x += 20)
            if ((XGetPixel(img, x, y) & 0xffffff) != 0) shown = 1;
    XDestroyImage(img);
    return shown;
}

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: startup_probe DIR [PROGRAM]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) return 1;
    Window root = DefaultRootWindow(dpy);
    if (frameShown(dpy, root)) {
        fprintf(stderr, "startup_probe: the screen is not black before the game starts\n");
        return 1;
    }
    const char* program = argc == 3 ? argv[2] : "./frontline";
    double start = nowMs();
    char t0[32];
    snprintf(t0, sizeof t0, "%.0f", start * 1e6);
    setenv("STARTUP_TRACE_T0", t0, 1);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(argv[1]) != 0) _exit(127);
        execl(program, program, (char*)NULL);
        _exit(127);
    }
    double elapsed = -1;
    while (nowMs() - start < 30000) {
        if (frameShown(dpy, root)) {
            elapsed = nowMs() - start;
            break;
        }
        if (waitpid(pid, NULL, WNOHANG) == pid) break;
        usleep(500);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
    XCloseDisplay(dpy);
    if (elapsed < 0) return 1;
    printf("%.1f\n", elapsed);
    return 0;
}
