// The process heap, set up once at start-up so that the start does not spend its time in page
// faults.
//
// Every page of fresh memory costs a fault when it is first written, and on a virtual machine a
// fault is dear (about 12 microseconds on our build machines, where the start-up took some 13 000
// of them). Most of the start-up's memory is heap: the pictures, the buffers that turn them into
// textures, the sound device's mixer. prepareStartUpHeap makes that heap keep what is freed and
// come in 2 MiB pages where the system offers them, so that a few hundred faults do the work of
// thousands; releaseStartUpMemory ends that once everything is loaded.
#pragma once

#include <cstddef>

// Whether the set-up below does anything: only with glibc's allocator, not where a sanitizer has
// put its own in its place, nor in the browser build.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define FRONTLINE_GLIBC_HEAP 1
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#undef FRONTLINE_GLIBC_HEAP
#endif
#endif
#endif
#if defined(FRONTLINE_GLIBC_HEAP)
inline constexpr bool START_UP_HEAP_APPLIES = true;
#else
inline constexpr bool START_UP_HEAP_APPLIES = false;
#endif

// How much heap the large-page reserve covers: all that the start-up uses (about 40 MiB by the
// intro's first frames) and nearly all of a session (about 65 MiB once the title menu shows,
// with both music streams and every troop picture loaded). Address space only until written:
// a large page becomes resident, all 2 MiB of it, when any byte of it is first written; what
// the start-up freed goes back once it is over (at the title menu the game holds 144 MiB, as
// much as it did with small pages and no reserve).
inline constexpr std::size_t START_UP_HEAP_RESERVE = std::size_t{64} << 20;

// Sets the memory allocator up for the start-up, before any thread starts: one heap for every
// thread; blocks up to 8 MiB come from that heap and what is freed stays in it, to be reused
// rather than faulted in afresh; and the heap's next START_UP_HEAP_RESERVE bytes are asked of
// the system at once and marked for large pages, so that the start-up's blocks (the sound
// device's mixer, a little over 8 MiB, among them) are carved from a stretch in large pages.
// Does nothing where the allocator is not glibc's (the browser build, a sanitizer's).
void prepareStartUpHeap();

// Ends the start-up's heap set-up once everything is loaded: what is written from now on comes
// in small pages, and the heap memory that the start-up used and freed (chiefly the memory
// copies of pictures that are textures now) goes back to the system. The heap kept freed memory
// and took large pages for the start-up's sake, not for a whole session. Does nothing where
// prepareStartUpHeap does nothing.
void releaseStartUpMemory();
