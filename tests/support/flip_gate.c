/* A gate on the game's display flips, preloaded into the real game by the window tests
 * (LD_PRELOAD) so that they can stop it on an exact frame: the game itself is unchanged.
 *
 * FRONTLINE_FLIP_GATE names a folder. While a file "hold" exists there, the game waits after
 * each flip, with the frame on screen, until a file "go" appears; it takes (deletes) the "go"
 * and runs on to its next flip. Each time it waits it writes the number of flips so far to
 * "held" (replaced whole, by a rename), so a test knows which flip it stopped after. Without
 * "hold" a flip costs one failed access().
 *
 * FRONTLINE_FLIP_COUNT names a file in which the gate keeps two counts, each an 8-byte unsigned
 * number in the machine's byte order (the file is mapped, so a look costs the game nothing): the
 * flips that reached the display, and the pictures drawn at the window's corner, (0, 0), which
 * in a match is each frame's background, one a frame whether its flip is shown or not. A test
 * reads them twice to learn the game's pace without holding it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

static void (*real_flip)(void);
static unsigned long flips;
static void (*real_draw)(void *, float, float, int);

/* The count file's two counts, mapped at the first use; null without FRONTLINE_FLIP_COUNT. */
static volatile uint64_t *count_file(void) {
    static int looked;
    static volatile uint64_t *count;
    if (looked) return count;
    looked = 1;
    const char *path = getenv("FRONTLINE_FLIP_COUNT");
    if (path == NULL) return NULL;
    int fd = open(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0) return NULL;
    if (ftruncate(fd, 2 * sizeof(uint64_t)) == 0) {
        void *map = mmap(NULL, 2 * sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) count = map;
    }
    close(fd);
    return count;
}

void al_draw_bitmap(void *bitmap, float x, float y, int flags) {
    if (real_draw == NULL)
        real_draw = (void (*)(void *, float, float, int))dlsym(RTLD_NEXT, "al_draw_bitmap");
    real_draw(bitmap, x, y, flags);
    volatile uint64_t *count = count_file();
    if (count != NULL && x == 0 && y == 0) ++count[1];
}

static void path_in_gate(char *out, const char *gate, const char *name) {
    snprintf(out, PATH_MAX, "%s/%s", gate, name);
}

void al_flip_display(void) {
    if (real_flip == NULL) real_flip = (void (*)(void))dlsym(RTLD_NEXT, "al_flip_display");
    real_flip();
    ++flips;
    volatile uint64_t *count = count_file();
    if (count != NULL) count[0] = flips;
    const char *gate = getenv("FRONTLINE_FLIP_GATE");
    if (gate == NULL) return;
    char hold[PATH_MAX], go[PATH_MAX], held[PATH_MAX], fresh[PATH_MAX];
    path_in_gate(hold, gate, "hold");
    if (access(hold, F_OK) != 0) return;
    path_in_gate(go, gate, "go");
    path_in_gate(held, gate, "held");
    path_in_gate(fresh, gate, "held.new");
    FILE *f = fopen(fresh, "w");
    if (f != NULL) {
        fprintf(f, "%lu\n", flips);
        fclose(f);
        rename(fresh, held);
    }
    const struct timespec pause = {0, 1000000}; /* 1 ms */
    while (access(hold, F_OK) == 0 && unlink(go) != 0)
        nanosleep(&pause, NULL);
}
