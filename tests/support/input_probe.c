/* A player's mouse on the game's window, and a watch on what the window shows, from outside the
 * game: the tests and the input-delay benchmark time a click's answer with it.
 *
 *   input_probe moves WINDOW RATE
 *       moves the pointer back and forth over the window RATE times a second, as a mouse that
 *       reports its moves that often, until the probe is ended (SIGTERM).
 *   input_probe click WINDOW X Y LEFT TOP WIDTH HEIGHT SECONDS [RATE]
 *       clicks at window pixel (X, Y) and looks at the rectangle once a millisecond (XGetImage)
 *       until a tenth of its pixels differ by more than 8% in a colour from what it showed just
 *       before the click; prints the milliseconds from the click's sending to the first look
 *       that shows the change, the number of looks and the longest time between two looks (the
 *       measure's resolution). With RATE, the click comes behind a stream of moves at that rate,
 *       begun a second before it and kept up until the change shows. Fails (status 1) when no
 *       change shows within SECONDS.
 *
 *   input_probe changes WINDOW LEFT TOP WIDTH HEIGHT QUIET SECONDS
 *       looks at the rectangle once a millisecond, from what it shows when the probe starts
 *       (it prints "looking" once it has that first look): a change is a look in which a tenth of its pixels differ (as above) from the look at the
 *       last change (a fade's steps count once they add up). Once the rectangle has shown no
 *       change for QUIET seconds, prints the milliseconds from its first change to its last,
 *       the changes and the longest time between two looks. Fails (status 1) when that has not
 *       come within SECONDS.
 *
 * Moves and the click are the X server's own input (XTest), so the game gets them as it gets a
 * real mouse's; the click is a press and a release at one place, with no move between them. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static const double LOOK_INTERVAL = 0.001; /* seconds between the starts of two looks */

static Display* display;
static Window window;
static int originX, originY; /* the window's top left on the screen */
static int width, height;    /* the window's size */

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static void sleepUntil(double when) {
    struct timespec t = {(time_t)when, (long)((when - (time_t)when) * 1e9)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL);
}

static void die(const char* what) {
    fprintf(stderr, "input_probe: %s\n", what);
    exit(2);
}

static void openWindow(const char* id) {
    display = XOpenDisplay(NULL);
    if (display == NULL) die("cannot open the display");
    window = (Window)strtoul(id, NULL, 0);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) die("no such window");
    width = attributes.width;
    height = attributes.height;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &originX, &originY,
                          &child);
}

/* The stream's moves sweep the window's middle row from side to side, a pixel a move. */
static long moveCount;
static void moveOnce(void) {
    const int span = width / 2, step = moveCount++ % (2 * span);
    const int x = width / 4 + (step < span ? step : 2 * span - step);
    XTestFakeMotionEvent(display, -1, originX + x, originY + height / 2, CurrentTime);
    XFlush(display);
}

static XImage* look(int left, int top, int w, int h) {
    XImage* image =
        XGetImage(display, window, left, top, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (image == NULL) die("cannot read the window");
    return image;
}

/* Whether a tenth of the pixels differ by more than 8% (20 of 255) in a colour. */
static int changed(XImage* before, XImage* after) {
    long differing = 0;
    for (int y = 0; y < before->height; ++y) {
        for (int x = 0; x < before->width; ++x) {
            unsigned long a = XGetPixel(before, x, y), b = XGetPixel(after, x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                int d = (int)((a >> shift) & 0xff) - (int)((b >> shift) & 0xff);
                if (d > 20 || d < -20) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing * 10 >= (long)before->width * before->height;
}

static int click(char** argv, int argc) {
    const int x = atoi(argv[3]), y = atoi(argv[4]);
    const int left = atoi(argv[5]), top = atoi(argv[6]), w = atoi(argv[7]), h = atoi(argv[8]);
    const double limit = atof(argv[9]), rate = argc > 10 ? atof(argv[10]) : 0;
    double nextMove = now();
    if (rate > 0) {
        for (const double end = nextMove + 1; nextMove < end; nextMove += 1 / rate) {
            sleepUntil(nextMove);
            moveOnce();
        }
    }
    XImage* before = look(left, top, w, h);
    XTestFakeMotionEvent(display, -1, originX + x, originY + y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    const double sent = now();
    XFlush(display);
    long looks = 0;
    double last = sent, longest = 0;
    for (;;) {
        // A look a millisecond: as fine as the game's answers need, and cheap for the X server
        // and the game, whose processor a busier watch would take.
        const double nextLook = last + LOOK_INTERVAL;
        if (rate > 0) {
            for (; nextMove < nextLook; nextMove += 1 / rate) {
                sleepUntil(nextMove);
                moveOnce();
            }
        }
        sleepUntil(nextLook);
        XImage* after = look(left, top, w, h);
        const double seen = now();
        ++looks;
        if (seen - last > longest) longest = seen - last;
        last = seen;
        const int done = changed(before, after);
        XDestroyImage(after);
        if (done) {
            printf("%.1f %ld %.2f\n", 1e3 * (seen - sent), looks, 1e3 * longest);
            return 0;
        }
        if (seen - sent > limit) {
            fprintf(stderr, "input_probe: no change within %g s of the click (%ld looks)\n", limit,
                    looks);
            return 1;
        }
    }
}

static int moves(char** argv) {
    const double rate = atof(argv[3]);
    if (rate <= 0) die("the rate must be positive");
    for (double next = now();; next += 1 / rate) {
        sleepUntil(next);
        moveOnce();
    }
}

static int changes(char** argv) {
    const int left = atoi(argv[3]), top = atoi(argv[4]), w = atoi(argv[5]), h = atoi(argv[6]);
    const double quiet = atof(argv[7]), limit = atof(argv[8]);
    XImage* reference = look(left, top, w, h);
    printf("looking\n"); /* the reference is taken */
    fflush(stdout);
    const double start = now();
    double last = start, longest = 0, first = -1, latest = -1;
    long count = 0;
    for (;;) {
        sleepUntil(last + LOOK_INTERVAL);
        XImage* image = look(left, top, w, h);
        const double seen = now();
        if (seen - last > longest) longest = seen - last;
        last = seen;
        if (changed(reference, image)) {
            XDestroyImage(reference);
            reference = image;
            if (first < 0) first = seen;
            latest = seen;
            ++count;
        } else {
            XDestroyImage(image);
        }
        if (first >= 0 && seen - latest >= quiet) {
            printf("%.1f %ld %.2f\n", 1e3 * (latest - first), count, 1e3 * longest);
            return 0;
        }
        if (seen - start > limit) {
            fprintf(stderr, "input_probe: the rectangle did not settle within %g s (%ld changes)\n",
                    limit, count);
            return 1;
        }
    }
}

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "moves") == 0) {
        openWindow(argv[2]);
        return moves(argv);
    }
    if ((argc == 10 || argc == 11) && strcmp(argv[1], "click") == 0) {
        openWindow(argv[2]);
        return click(argv, argc);
    }
    if (argc == 9 && strcmp(argv[1], "changes") == 0) {
        openWindow(argv[2]);
        return changes(argv);
    }
    fprintf(stderr, "usage: input_probe moves WINDOW RATE\n"
                    "       input_probe click WINDOW X Y LEFT TOP WIDTH HEIGHT SECONDS [RATE]\n"
                    "       input_probe changes WINDOW LEFT TOP WIDTH HEIGHT QUIET SECONDS\n");
    return 2;
}
