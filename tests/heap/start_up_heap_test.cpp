// The start-up heap: after prepareStartUpHeap, the blocks that the start-up asks for come from
// heap memory marked for large pages; after releaseStartUpMemory, the memory that was freed is
// given back and later blocks come in small pages. A binary of its own, because the set-up
// changes the allocator of the whole process, and memory that other tests had freed could serve
// the blocks.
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
#include <mutex>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

TEST(StartUpHeap, TheStartUpsBlocksComeFromLargePageMemoryAndItsFreedMemoryGoesBackAfter) {
    if (!START_UP_HEAP_APPLIES) GTEST_SKIP() << "the heap set-up does nothing with this allocator";
    std::ifstream thp("/sys/kernel/mm/transparent_hugepage/enabled");
    if (!thp) GTEST_SKIP() << "this kernel has no large pages for ordinary memory";

    prepareStartUpHeap();

    // What the start-up asks for, in its order, well past the first frame: the sound device's
    // mixer, pictures of the window's size and their upload buffers, and many small blocks
    // (fonts, bookkeeping); about 45 MiB in all, within the reserve. The pictures are read on a
    // second thread, as the game reads them: it must be served from the same heap.
    const Demand mixer = {"the sound device's mixer", (8u << 20) + 100000, 1};
    const Demand pictures[] = {
        {"a 900 x 500 picture", 900 * 500 * 4, 20},
        {"a troop picture", 100 * 120 * 4, 40},
    };
    const Demand small = {"a small block", 4096, 200};
    // The first block takes the heap's old end, where the set-up's probe and malloc's
    // bookkeeping were written before the marking: from there up to the next 2 MiB boundary past
    // the probe stays in small pages. Everything after must lie wholly in marked memory.
    constexpr std::size_t UNMARKED_HEAD = (2u << 20) + (512u << 10);

    // Twice, with everything freed in between: memory freed (a picture once it is a texture)
    // stays in the heap, still marked, for the next ones.
    for (const char* round : {"first round", "after everything was freed"}) {
        std::vector<void*> blocks;
        std::mutex blocksMutex;
        auto ask = [&](const Demand& demand) {
            for (int i = 0; i < demand.count; ++i) {
                void* block = std::malloc(demand.size);
                ASSERT_NE(block, nullptr);
                std::memset(block, 1, demand.size);
                std::lock_guard<std::mutex> lock(blocksMutex);
                blocks.push_back(block);
                const std::size_t wanted = blocks.size() > 1 ? demand.size
                                           : demand.size > UNMARKED_HEAD ? demand.size - UNMARKED_HEAD
                                                                         : 0;
                EXPECT_GE(markedBytes(memoryRegions(), block, demand.size), wanted)
                    << round << ": " << demand.what << " number " << i + 1 << " of "
                    << demand.size << " bytes";
            }
        };
        ask(mixer);
        std::thread reader([&] {
            for (const Demand& demand : pictures) ask(demand);
        });
        reader.join();
        ask(small);
        for (void* block : blocks) std::free(block);
    }

    // Once everything is loaded: pictures whose memory copies were freed (every other one, so
    // that the freed memory lies between blocks still in use, not at the heap's top) no longer
    // hold memory, and what is allocated from then on comes in small pages.
    std::vector<char*> pictureCopies;
    for (int i = 0; i < 12; ++i) {
        pictureCopies.push_back(static_cast<char*>(std::malloc(900 * 500 * 4)));
        ASSERT_NE(pictureCopies.back(), nullptr);
        std::memset(pictureCopies.back(), 1, 900 * 500 * 4);
    }
    for (std::size_t i = 0; i < pictureCopies.size(); i += 2) std::free(pictureCopies[i]);
    releaseStartUpMemory();
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (std::size_t i = 0; i < pictureCopies.size(); i += 2) {
        // The freed picture's whole pages, past the bookkeeping that free wrote at its start.
        const auto from = (reinterpret_cast<std::uintptr_t>(pictureCopies[i]) + 2 * pageSize) &
                          ~(pageSize - 1);
        const auto to = (reinterpret_cast<std::uintptr_t>(pictureCopies[i]) + 900 * 500 * 4) &
                        ~(pageSize - 1);
        std::vector<unsigned char> resident((to - from) / pageSize);
        ASSERT_EQ(mincore(reinterpret_cast<void*>(from), to - from, resident.data()), 0);
        const auto held = std::count_if(resident.begin(), resident.end(),
                                        [](unsigned char page) { return page & 1; });
        EXPECT_EQ(held, 0) << "freed picture copy " << i + 1 << " still holds " << held
                           << " pages after the start-up";
    }
    void* later = std::malloc(900 * 500 * 4);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(markedBytes(memoryRegions(), later, 900 * 500 * 4), 0u)
        << "a block allocated after the start-up lies in memory marked for large pages";
    std::free(later);
    for (std::size_t i = 1; i < pictureCopies.size(); i += 2) std::free(pictureCopies[i]);
}
