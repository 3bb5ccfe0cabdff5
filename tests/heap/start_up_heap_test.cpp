// The start-up heap: after prepareStartUpHeap, the blocks that the start-up asks for come from
// heap memory marked for large pages. A binary of its own, because the set-up changes the
// allocator of the whole process, and memory that other tests had freed could serve the blocks.
//
// What is checked is the mark ("hg" among the region's flags in /proc/self/smaps), not the pages
// the kernel then hands out: whether a large page is free at that moment is the machine's
// business, whether we asked for one is ours.
#include "loading/StartUpHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FRONTLINE_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define FRONTLINE_OWN_ALLOCATOR 1
#endif
#endif

namespace {

struct Region {
    std::uintptr_t from = 0;
    std::uintptr_t to = 0;
    bool largePages = false;
};

std::vector<Region> memoryRegions() {
    std::vector<Region> regions;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            regions.push_back({from, to, false});
        } else if (line.rfind("VmFlags:", 0) == 0 && !regions.empty()) {
            regions.back().largePages = (line + " ").find(" hg ") != std::string::npos;
        }
    }
    return regions;
}

// How many bytes of [block, block + size) lie in regions marked for large pages.
std::size_t markedBytes(const std::vector<Region>& regions, const void* block, std::size_t size) {
    const auto from = reinterpret_cast<std::uintptr_t>(block);
    const auto to = from + size;
    std::size_t marked = 0;
    for (const Region& r : regions) {
        if (!r.largePages || r.to <= from || to <= r.from) continue;
        marked += std::min(to, r.to) - std::max(from, r.from);
    }
    return marked;
}

struct Demand {
    const char* what;
    std::size_t size;
    int count;
};

} // namespace

TEST(StartUpHeap, WhatTheStartUpAsksForComesFromMemoryMarkedForLargePages) {
#if defined(FRONTLINE_OWN_ALLOCATOR)
    GTEST_SKIP() << "a sanitizer's allocator replaces glibc's here";
#else
    std::ifstream thp("/sys/kernel/mm/transparent_hugepage/enabled");
    if (!thp) GTEST_SKIP() << "this kernel has no large pages for ordinary memory";

    prepareStartUpHeap();

    // What the start-up asks for, in its order, well past the first frame: the sound device's
    // mixer, pictures of the window's size and their upload buffers, and many small blocks
    // (fonts, bookkeeping); about 56 MiB in all, within the reserve. The mixer comes first and
    // takes the heap's old top, where the set-up's own bookkeeping was written before the
    // marking: the first 2 MiB stretch of it stays in small pages, so three quarters of it is
    // asked for; everything after must lie wholly in marked memory.
    const Demand demands[] = {
        {"the sound device's mixer", (8u << 20) + 100000, 1},
        {"a 900 x 500 picture", 900 * 500 * 4, 20},
        {"a troop picture", 100 * 120 * 4, 40},
        {"a small block", 4096, 200},
    };
    // Twice, with everything freed in between: memory freed (a picture once it is a texture)
    // stays in the heap, still marked, for the next ones.
    for (const char* round : {"first round", "after everything was freed"}) {
        std::vector<void*> blocks;
        for (const Demand& demand : demands) {
            for (int i = 0; i < demand.count; ++i) {
                void* block = std::malloc(demand.size);
                ASSERT_NE(block, nullptr);
                std::memset(block, 1, demand.size);
                blocks.push_back(block);
                const std::size_t wanted = blocks.size() == 1 ? demand.size / 4 * 3 : demand.size;
                EXPECT_GE(markedBytes(memoryRegions(), block, demand.size), wanted)
                    << round << ": " << demand.what << " number " << i + 1 << " of "
                    << demand.size << " bytes";
            }
        }
        for (void* block : blocks) std::free(block);
    }
#endif
}
