// The process heap set up for a quick start: one heap that keeps what is freed, in large pages.
#include "loading/StartUpHeap.h"

// glibc's allocator, unless a sanitizer has put its own in its place.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define FRONTLINE_GLIBC_HEAP 1
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#undef FRONTLINE_GLIBC_HEAP
#endif
#endif
#endif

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
// 8 MiB at once), so the start-up's memory all comes from the marked stretch.
void reserveHeapInLargePages(std::size_t bytes) {
    const std::size_t probeSize = mallinfo2().keepcost + (64 << 10);
    mallopt(M_TOP_PAD, static_cast<int>(bytes));
    void* probe = std::malloc(probeSize);
    mallopt(M_TOP_PAD, GLIBC_DEFAULT_TOP_PAD);
    if (!probe) return;
    // Past the probe and its bookkeeping up to the end of the heap: the stretch nothing has
    // written yet. (If the probe came from elsewhere, the heap did not grow and this is empty.)
    const auto from = roundUp(reinterpret_cast<std::uintptr_t>(probe) + probeSize + 4096, LARGE_PAGE);
    const auto to = roundDown(reinterpret_cast<std::uintptr_t>(sbrk(0)), LARGE_PAGE);
    // A kernel without large pages says no; the heap then works as before, in small pages.
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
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
