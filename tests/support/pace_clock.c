/* A clock for the game's pacing that never makes the game wait: preloaded (LD_PRELOAD) into the
 * real game by the window and robustness tests, so that their matches run as fast as the game
 * draws, as they did before the game was paced, while the game itself, its pacing code
 * included, is unchanged.
 *
 * The game paces its flips on CLOCK_BOOTTIME alone (linux/platform.cpp): it reads the time and
 * sleeps until a flip is due. Here that clock stands still but for those sleeps, which return at
 * once with the clock moved to their end. Every flip then comes exactly when it is due, none is
 * late, and none waits. Other clocks, and the other ways to sleep (Allegro's al_rest, the sound
 * driver's), keep real time. The tests that measure the pace start the game without this.
 *
 * With FRONTLINE_PACE_CLOCK_SWITCH set, the clock starts in real time and each SIGUSR1 switches
 * it between standing and real time, from the time it shows then, so it never goes back: the
 * input-delay benchmark (bench/input_delay.sh) measures the game on its real pace and races
 * through a match to its end screen in between.
 *
 * With FRONTLINE_PACE_CLOCK_RATE set (a fraction, say 0.5), the clock runs from the start at
 * that rate of real time, and the pacing's sleeps last as long as their time at that rate: the
 * game's own work then takes that fraction of its time as the pacing sees it, as on a machine
 * that much faster, while the rests it takes with al_rest keep their real length. A test of the
 * pacing on machines faster than the one it runs on uses it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static int started;
static struct timespec standing;       /* the clock's time while it stands */
static volatile sig_atomic_t wantReal; /* what the switch asks for */
static int real;                       /* the clock runs (at `rate`), rather than stands */
static double rate = 1;                /* the clock's seconds in a real second, while it runs */
static long long fromClock, fromReal;  /* it runs from this time on it, this real time */

static int (*real_clock_gettime)(clockid_t, struct timespec*);
static int (*real_clock_nanosleep)(clockid_t, int, const struct timespec*, struct timespec*);

static void find_real(void) {
    if (real_clock_gettime == NULL)
        real_clock_gettime =
            (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
    if (real_clock_nanosleep == NULL)
        real_clock_nanosleep = (int (*)(clockid_t, int, const struct timespec*,
                                        struct timespec*))dlsym(RTLD_NEXT, "clock_nanosleep");
}

static void flipSwitch(int signal) {
    (void)signal;
    wantReal = !wantReal;
}

__attribute__((constructor)) static void setUp(void) {
    const char* fraction = getenv("FRONTLINE_PACE_CLOCK_RATE");
    if (fraction != NULL && atof(fraction) > 0) {
        rate = atof(fraction);
        wantReal = 1;
    }
    if (getenv("FRONTLINE_PACE_CLOCK_SWITCH") == NULL) return;
    wantReal = 1;
    struct sigaction action = {0};
    action.sa_handler = flipSwitch;
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, NULL);
}

static long long nanoseconds(const struct timespec* t) {
    return t->tv_sec * 1000000000LL + t->tv_nsec;
}

static struct timespec timeAt(long long ns) {
    struct timespec t = {ns / 1000000000LL, ns % 1000000000LL};
    return t;
}

/* While the clock runs, its time when the real clock's is `now`. */
static struct timespec running(const struct timespec* now) {
    return timeAt(fromClock + (long long)((nanoseconds(now) - fromReal) * rate));
}

/* With the lock held: the clock's time now, `now` being the real clock's. */
static struct timespec shown(const struct timespec* now) {
    if (!started) {
        standing = *now;
        started = 1;
    }
    if (wantReal != real) {
        real = wantReal;
        if (real) {
            fromClock = nanoseconds(&standing);
            fromReal = nanoseconds(now);
        } else {
            standing = running(now);
        }
    }
    return real ? running(now) : standing;
}

static int before(const struct timespec* a, const struct timespec* b) {
    return a->tv_sec < b->tv_sec || (a->tv_sec == b->tv_sec && a->tv_nsec < b->tv_nsec);
}

int clock_gettime(clockid_t clock, struct timespec* time) {
    find_real();
    if (clock != CLOCK_BOOTTIME) return real_clock_gettime(clock, time);
    struct timespec now;
    real_clock_gettime(CLOCK_BOOTTIME, &now);
    pthread_mutex_lock(&lock);
    *time = shown(&now);
    pthread_mutex_unlock(&lock);
    return 0;
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request,
                    struct timespec* remain) {
    find_real();
    if (clock != CLOCK_BOOTTIME) return real_clock_nanosleep(clock, flags, request, remain);
    struct timespec now;
    clock_gettime(CLOCK_BOOTTIME, &now);
    struct timespec end = *request;
    if (!(flags & TIMER_ABSTIME)) {
        end.tv_sec += now.tv_sec;
        end.tv_nsec += now.tv_nsec;
        if (end.tv_nsec >= 1000000000L) {
            end.tv_sec += 1;
            end.tv_nsec -= 1000000000L;
        }
    }
    pthread_mutex_lock(&lock);
    struct timespec realNow;
    real_clock_gettime(CLOCK_BOOTTIME, &realNow);
    shown(&realNow);
    const int sleeps = real;
    const struct timespec realEnd =
        timeAt(fromReal + (long long)((nanoseconds(&end) - fromClock) / rate));
    if (!sleeps && before(&standing, &end)) standing = end;
    pthread_mutex_unlock(&lock);
    return sleeps ? real_clock_nanosleep(CLOCK_BOOTTIME, TIMER_ABSTIME, &realEnd, NULL) : 0;
}
