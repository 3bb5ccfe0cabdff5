/* A clock for the game's pacing that never makes the game wait: preloaded (LD_PRELOAD) into the
 * real game by the window and robustness tests, so that their matches run as fast as the game
 * draws, as they did before the game was paced, while the game itself, its pacing code
 * included, is unchanged.
 *
 * The game paces its flips on CLOCK_BOOTTIME alone (linux/platform.cpp): it reads the time and
 * sleeps until a flip is due. Here that clock stands still but for those sleeps, which return at
 * once with the clock moved to their end. Every flip then comes exactly when it is due, none is
 * late, and none waits. Other clocks, and the other ways to sleep (Allegro's al_rest, the sound
 * driver's), keep real time. The tests that measure the pace start the game without this. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <time.h>

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static int started;
static struct timespec standing; /* the clock's time */

static int (*real_clock_gettime)(clockid_t, struct timespec *);
static int (*real_clock_nanosleep)(clockid_t, int, const struct timespec *, struct timespec *);

static void find_real(void) {
    if (real_clock_gettime == NULL)
        real_clock_gettime = (int (*)(clockid_t, struct timespec *))dlsym(RTLD_NEXT, "clock_gettime");
    if (real_clock_nanosleep == NULL)
        real_clock_nanosleep = (int (*)(clockid_t, int, const struct timespec *, struct timespec *))
            dlsym(RTLD_NEXT, "clock_nanosleep");
}

static int before(const struct timespec *a, const struct timespec *b) {
    return a->tv_sec < b->tv_sec || (a->tv_sec == b->tv_sec && a->tv_nsec < b->tv_nsec);
}

int clock_gettime(clockid_t clock, struct timespec *time) {
    find_real();
    if (clock != CLOCK_BOOTTIME) return real_clock_gettime(clock, time);
    pthread_mutex_lock(&lock);
    if (!started) {
        real_clock_gettime(CLOCK_BOOTTIME, &standing);
        started = 1;
    }
    *time = standing;
    pthread_mutex_unlock(&lock);
    return 0;
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec *request,
                    struct timespec *remain) {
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
    if (before(&standing, &end)) standing = end;
    pthread_mutex_unlock(&lock);
    return 0;
}
