/* Makes the first thread that the C++ library is asked to start fail, as it fails on a system at
 * its thread limit: preloaded into the real game (LD_PRELOAD) by the window test of a start-up
 * without a second thread. The game itself is unchanged.
 *
 * std::thread starts its threads through pthread_create with a start routine of the C++
 * library's own; the first such call gets EAGAIN, and every other thread (Allegro's, the sound
 * library's, the graphics driver's) starts as usual. The number of refused starts is written to
 * the file that FRONTLINE_REFUSED_THREADS names, so the test knows the refusal happened. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef int (*create_fn)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

static int refused;

static int started_by_cxx_library(void* (*start)(void*)) {
    Dl_info info;
    return dladdr((void*)start, &info) != 0 && info.dli_fname != NULL &&
           strstr(info.dli_fname, "libstdc++") != NULL;
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                   void* arg) {
    static create_fn real;
    if (real == NULL) real = (create_fn)dlsym(RTLD_NEXT, "pthread_create");
    if (started_by_cxx_library(start) && __atomic_exchange_n(&refused, 1, __ATOMIC_SEQ_CST) == 0) {
        const char* log = getenv("FRONTLINE_REFUSED_THREADS");
        FILE* f = log != NULL ? fopen(log, "w") : NULL;
        if (f != NULL) {
            fputs("1\n", f);
            fclose(f);
        }
        return EAGAIN;
    }
    return real(thread, attr, start, arg);
}
