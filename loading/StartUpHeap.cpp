// The process heap set up for a quick start: one heap that keeps what is freed, in large pages.
#include "loading/StartUpHeap.h"

#if defined(FRONTLINE_GLIBC_HEAP)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#endif

#if defined(FRONTLINE_GLIBC_HEAP)
namespace {

constexpr std::uintptr_t LARGE_PAGE = std::uintptr_t{2} << 20;
constexpr int GLIBC_DEFAULT_TOP_PAD = 128 << 10;

// The stretch marked for large pages, kept to unmark it when the start-up is over.
std::uintptr_t markedFrom = 0;
std::uintptr_t markedTo = 0;

std::uintptr_t roundUp(std::uintptr_t address, std::uintptr_t step) {
    return (address + step - 1) & ~(step - 1);
}

std::uintptr_t roundDown(std::uintptr_t address, std::uintptr_t step) {
    return address & ~(step - 1);
}

// Grows the heap by `bytes` now, in one request to the system, and marks the new stretch for
// large pages. The kernel can only back a 2 MiB stretch with one large page if no small page of
// it has been written yet, so this has to happen before anything uses that memory: a region
// marked after malloc has written its bookkeeping into it stays in small pages. malloc's top pad
// is how much more than it needs it asks of the system when its free top runs out; a block just
// larger than the free top makes it ask at once. As long as the free top can serve a block,
// malloc takes it from there whatever its size (the sound device's mixer asks for a little over
// 8 MiB at once), so the start-up's memory all comes from the marked stretch, except the first
// one or two MiB past the heap's old end, where the probe and its bookkeeping were written.
//
// Where large pages are granted only after the kernel has compacted memory for them (Debian's
// default for marked memory), a fault on a busy machine with fragmented memory may wait for that
// compaction or fall back to small pages: slower than usual, never wrong. Our figures come from
// machines with plenty of free memory.
void reserveHeapInLargePages(std::size_t bytes) {
    // The free top's size, read after prepareStartUpHeap's mallopt calls (each merges the small
    // free blocks into the top): a probe larger than it makes malloc grow the heap, unless a
    // larger free block lies below the top, which the check after the probe sees.
    const std::size_t probeSize = mallinfo2().keepcost + (64 << 10);
    const auto oldEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    mallopt(M_TOP_PAD, static_cast<int>(bytes));
    void* probe = std::malloc(probeSize);
    mallopt(M_TOP_PAD, GLIBC_DEFAULT_TOP_PAD);
    if (!probe) return;
    const auto probeAt = reinterpret_cast<std::uintptr_t>(probe);
    const auto newEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Only if the heap grew where it was and the probe sits at its old end: if the system
    // refused to move the heap's end, malloc took the probe from a mapping elsewhere, and
    // nothing between the two may be marked.
    const bool grewInPlace = newEnd > oldEnd && probeAt < oldEnd && probeAt + probeSize < newEnd;
    if (grewInPlace) {
        // Past the probe and its bookkeeping up to the heap's new end: the stretch nothing has
        // written yet. A kernel without large pages says no; the heap then works as before.
        const auto from = roundUp(probeAt + probeSize + 4096, LARGE_PAGE);
        const auto to = roundDown(newEnd, LARGE_PAGE);
        if (to > from && madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0) {
            markedFrom = from;
            markedTo = to;
        }
    }
    std::free(probe);
}

} // namespace
#endif

void prepareStartUpHeap() {
#if defined(FRONTLINE_GLIBC_HEAP)
    // glibc's defaults: blocks from 128 KiB on get their own pages from the system and give them
    // back when freed, a thread has its heap of its own, and a heap gives back a free top as soon
    // as it passes a few MiB. So every picture of ours and every buffer that turns it into a
    // texture comes from one heap that keeps what is freed: the memory of the picture just
    // turned into a texture is where the next texture and the next upload buffer go. The trim
    // threshold is above the reserve, or freeing the probe would hand the reserve straight back.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    mallopt(M_TRIM_THRESHOLD, 2 * static_cast<int>(START_UP_HEAP_RESERVE));
    reserveHeapInLargePages(START_UP_HEAP_RESERVE);
#endif
}

void releaseStartUpMemory() {
#if defined(FRONTLINE_GLIBC_HEAP)
    // Large pages were for the start-up's burst of allocations. From now on the heap changes by
    // a few blocks at a time, and a large page would make a small change cost 2 MiB; worse, the
    // kernel may fill a part-used stretch into a large page on its own, later. So the stretch
    // goes back to small pages for whatever is written from now on (the large pages already
    // there stay until freed), and the free memory inside the heap, not only a free top, is
    // given back page by page; what is allocated later faults its pages in again.
    if (markedTo > markedFrom) {
        madvise(reinterpret_cast<void*>(markedFrom), markedTo - markedFrom, MADV_NOHUGEPAGE);
    }
    malloc_trim(0);
#endif
}
