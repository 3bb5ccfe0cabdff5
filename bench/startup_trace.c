/* startup_trace.so: preloaded into the game (or the floor program) by bench/startup_time.sh, it
 * times the Allegro calls of the start-up without changing the program. Every call below is
 * passed on to Allegro, and one line per call is appended to the file named by
 * STARTUP_TRACE_FILE:
 *
 *     <call> <file or -> <start ms> <end ms> <main|other> <page faults> <processor ms>
 *
 * with times counted from STARTUP_TRACE_T0 (CLOCK_MONOTONIC nanoseconds, set by startup_probe
 * just before it starts the program), and the last word telling the program's first thread from
 * any other, then the page faults (first writes to fresh memory: dear on a
 * virtual machine) and the processor time of the call's thread during the call. Allegro calls made
 * inside a traced call are not traced again, so each line is time that the program itself spent in
 * one call. Tracing stops after the first al_flip_display: that is the first frame. A last line
 * "cpu - <ms> <page faults> main" gives the processor time of all the program's threads until then,
 * and the page faults (minor ones: fresh memory). */
#define _GNU_SOURCE
#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_ttf.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

static int traceFd = -1;
static double t0Ms;
static pthread_t firstThread;
static volatile int flipped;
static __thread int depth;

static long threadFaults(void) {
    struct rusage usage;
    return getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_minflt : 0;
}

static double threadCpuMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6 - t0Ms;
}

__attribute__((constructor)) static void openTrace(void) {
    const char* file = getenv("STARTUP_TRACE_FILE");
    const char* t0 = getenv("STARTUP_TRACE_T0");
    if (!file || !t0) return;
    t0Ms = strtod(t0, NULL) / 1e6;
    firstThread = pthread_self();
    traceFd = open(file, O_WRONLY | O_CREAT | O_APPEND, 0644);
}

static void record(const char* call, const char* file, double start, double end, long faults,
                   double cpu) {
    if (traceFd < 0 || flipped || depth > 0) return;
    const char* base = file ? strrchr(file, '/') : NULL;
    char line[256];
    int n = snprintf(line, sizeof line, "%s %s %.2f %.2f %s %ld %.2f\n", call,
                     file ? (base ? base + 1 : file) : "-", start, end,
                     pthread_equal(pthread_self(), firstThread) ? "main" : "other", faults, cpu);
    if (n > 0 && (size_t)n < sizeof line) (void)!write(traceFd, line, (size_t)n);
}

/* The next definition of `name` (Allegro's own), looked up once. */
#define NEXT(name)                                                                                 \
    static __typeof__(name)* next;                                                                 \
    if (!next) next = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)

/* Calls Allegro's `call`, timed; `file` names the file it reads, or is NULL. */
#define TRACED(name, file, call)                                                                   \
    double start = nowMs();                                                                        \
    long faults = threadFaults();                                                                  \
    double cpu = threadCpuMs();                                                                    \
    ++depth;                                                                                       \
    call;                                                                                          \
    --depth;                                                                                       \
    record(#name, file, start, nowMs(), threadFaults() - faults, threadCpuMs() - cpu)

#define TRACED_RETURN(type, name, file, call)                                                      \
    type result;                                                                                   \
    TRACED(name, file, result = call);                                                             \
    return result

bool al_install_system(int version, int (*atexit_ptr)(void (*)(void))) {
    NEXT(al_install_system);
    TRACED_RETURN(bool, al_install_system, NULL, next(version, atexit_ptr));
}
/* The start-up calls that take nothing and report success. */
#define TRACED_START(name)                                                                         \
    bool name(void) {                                                                              \
        NEXT(name);                                                                                \
        TRACED_RETURN(bool, name, NULL, next());                                                   \
    }
TRACED_START(al_init_image_addon)
TRACED_START(al_install_audio)
TRACED_START(al_init_acodec_addon)
TRACED_START(al_init_font_addon)
TRACED_START(al_init_ttf_addon)
TRACED_START(al_install_mouse)

bool al_reserve_samples(int count) {
    NEXT(al_reserve_samples);
    TRACED_RETURN(bool, al_reserve_samples, NULL, next(count));
}
ALLEGRO_FONT* al_load_font(const char* file, int size, int flags) {
    NEXT(al_load_font);
    TRACED_RETURN(ALLEGRO_FONT*, al_load_font, file, next(file, size, flags));
}
ALLEGRO_BITMAP* al_load_bitmap(const char* file) {
    NEXT(al_load_bitmap);
    TRACED_RETURN(ALLEGRO_BITMAP*, al_load_bitmap, file, next(file));
}
ALLEGRO_BITMAP* al_load_bitmap_flags(const char* file, int flags) {
    NEXT(al_load_bitmap_flags);
    TRACED_RETURN(ALLEGRO_BITMAP*, al_load_bitmap, file, next(file, flags));
}
ALLEGRO_EVENT_QUEUE* al_create_event_queue(void) {
    NEXT(al_create_event_queue);
    TRACED_RETURN(ALLEGRO_EVENT_QUEUE*, al_create_event_queue, NULL, next());
}
ALLEGRO_DISPLAY* al_create_display(int w, int h) {
    NEXT(al_create_display);
    TRACED_RETURN(ALLEGRO_DISPLAY*, al_create_display, NULL, next(w, h));
}
void al_convert_bitmap(ALLEGRO_BITMAP* bitmap) {
    NEXT(al_convert_bitmap);
    TRACED(al_convert_bitmap, NULL, next(bitmap));
}
void al_draw_bitmap(ALLEGRO_BITMAP* bitmap, float x, float y, int flags) {
    NEXT(al_draw_bitmap);
    TRACED(al_draw_bitmap, NULL, next(bitmap, x, y, flags));
}
void al_flip_display(void) {
    NEXT(al_flip_display);
    TRACED(al_flip_display, NULL, next());
    struct rusage usage;
    if (!flipped && getrusage(RUSAGE_SELF, &usage) == 0) {
        double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
        record("cpu", "-", cpu, (double)usage.ru_minflt, 0, 0);
    }
    flipped = 1;
}
