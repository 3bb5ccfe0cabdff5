/* A gate on the game's display flips, preloaded into the real game by the window tests
 * (LD_PRELOAD) so that they can stop it on an exact frame: the game itself is unchanged.
 *
 * FRONTLINE_FLIP_GATE names a folder. While a file "hold" exists there, the game waits after
 * each flip, with the frame on screen, until a file "go" appears; it takes (deletes) the "go"
 * and runs on to its next flip. Each time it waits it writes the number of flips so far to
 * "held" (replaced whole, by a rename), so a test knows which flip it stopped after. Without
 * "hold" a flip costs one failed access(). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static void (*real_flip)(void);
static unsigned long flips;

static void path_in_gate(char *out, const char *gate, const char *name) {
    snprintf(out, PATH_MAX, "%s/%s", gate, name);
}

void al_flip_display(void) {
    if (real_flip == NULL) real_flip = (void (*)(void))dlsym(RTLD_NEXT, "al_flip_display");
    real_flip();
    ++flips;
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
