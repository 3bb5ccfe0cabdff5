// The process heap, set up once at start-up so that the start does not spend its time in page
// faults.
//
// Every page of fresh memory costs a fault when it is first written, and on a virtual machine a
// fault is dear (about 12 microseconds on our build machines, where the start-up took some 13 000
// of them). Most of the start-up's memory is heap: the pictures, the buffers that turn them into
// textures, the sound device's mixer. prepareStartUpHeap makes that heap keep what is freed and
// come in 2 MiB pages where the system offers them, so that a few hundred faults do the work of
// thousands.
#pragma once

#include <cstddef>

// How much heap the large-page reserve covers: all that the start-up uses (about 40 MiB by the
// intro's first frames) and nearly all of a session (about 65 MiB once the title menu shows,
// with both music streams and every troop picture loaded). Address space only: a page of it
// takes memory once it is written.
inline constexpr std::size_t START_UP_HEAP_RESERVE = std::size_t{64} << 20;

// Sets the memory allocator up for the start-up, before any thread starts: one heap for every
// thread; blocks up to 8 MiB come from that heap and what is freed stays in it, to be reused
// rather than faulted in afresh; and the heap's next START_UP_HEAP_RESERVE bytes are asked of
// the system at once and marked for large pages, so that the start-up's blocks (the sound
// device's mixer, a little over 8 MiB, among them) are carved from a stretch in large pages.
// Does nothing where the allocator is not glibc's (the browser build, a sanitizer's).
void prepareStartUpHeap();
