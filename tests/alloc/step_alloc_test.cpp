// The simulation step allocates nothing but the queue nodes that its enqueues create.
//
// This binary replaces the global operator new and delete with versions that count and, while
// a step runs, record every block handed out or taken back.
#include "app/Match.h"
#include "app/MatchClock.h"
#include "tests/support/FightingLines.h"
#include "tests/support/TestEvents.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Bounds the recorded pointers and sizes only; the counters run on past it, so a reader checks the
// count before indexing.
constexpr int MAX_RECORDED = 64;

// Fixed arrays, because a growing container would call the replaced operator new from inside
// itself while recording.
struct AllocationLog {
    bool recording = false;
    int allocations = 0;
    int frees = 0;
    void* allocated[MAX_RECORDED] = {};
    std::size_t sizes[MAX_RECORDED] = {};
    void* freed[MAX_RECORDED] = {};

    // Assigning a fresh log clears the counts and entries of the previous recording, so each start
    // measures one stretch alone; recording is switched on last.
    void start() { *this = AllocationLog{}, recording = true; }
    void stop() { recording = false; }
};
AllocationLog log;

// Takes memory from malloc, since new would recurse. A request for 0 bytes asks for 1, because
// malloc(0) may return null and that would pass for a failure. The log keeps the size asked for,
// not the adjusted one.
void* allocate(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    if (log.recording) {
        if (log.allocations < MAX_RECORDED) {
            log.allocated[log.allocations] = p;
            log.sizes[log.allocations] = size;
        }
        ++log.allocations;
    }
    return p;
}

// Deleting null is legal and gives nothing back, so it is not counted. The address is noted before
// free, while the pointer is still valid to read.
void release(void* p) {
    if (p == nullptr) return;
    if (log.recording) {
        if (log.frees < MAX_RECORDED) log.freed[log.frees] = p;
        ++log.frees;
    }
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// The exception has to be caught here: leaving a noexcept function, it would end the program
// instead of giving the caller null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
// The sized forms go the same way as the plain ones, so whichever the compiler picks, the block is
// counted and malloc's memory goes back through free.
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}

namespace {

const auto noEnd = [](const Side&, const Side&) { return false; };

// The casts give the braced list one element type. The vector grows through the counted operator
// new, so this is called only while the log is stopped.
std::vector<TroopNode*> nodesOf(Match& match) {
    std::vector<TroopNode*> nodes;
    for (TroopQueue* line :
         {static_cast<TroopQueue*>(&match.playerLine), static_cast<TroopQueue*>(&match.enemyLine),
          static_cast<TroopQueue*>(&match.reserveLine)})
        for (TroopNode* node = line->head; node != nullptr; node = node->next)
            nodes.push_back(node);
    return nodes;
}

// Compares addresses and never follows `p`, so it can be asked about a block that has already been
// freed.
bool contains(const std::vector<TroopNode*>& nodes, void* p) {
    return std::find(nodes.begin(), nodes.end(), static_cast<TroopNode*>(p)) != nodes.end();
}

void releaseOver(Match& match, int x, int y) {
    bool quit = false;
    handleMatchEvent(releaseAt(x, y), match, quit);
}

// Proves that the log notices a node at all; without this, the zero counts expected of the full
// lines could come from a log that sees nothing.
TEST(StepAllocations, TheLogSeesAnEnqueuedNode) {
    Match match;
    log.start();
    bool ok = false;
    match.enemyLine.enqueue(fighter(KIND_CURTO, 800), ok);
    log.stop();
    ASSERT_TRUE(ok);
    EXPECT_EQ(log.allocations, 1);
    EXPECT_EQ(log.sizes[0], sizeof(TroopNode));
    EXPECT_EQ(log.allocated[0], match.enemyLine.head);
}

TEST(StepAllocations, FullFightingLinesAllocateNothing) {
    resetMatchStartAt(calendarSeconds(), calendarSeconds());
    Match match;
    fillWithFightingLines(match);
    match.player.money = 1000;

    runIterationRules(match, noEnd); // first use of the clock and the label font
    int iterations = 0, allocations = 0, frees = 0;
    for (; iterations < 300; ++iterations) {
        // Comes before the recording starts, so only the step itself is measured and not the
        // handling of the event. It happens on iterations 0, 7, 14 and so on up to 294.
        if (iterations % 7 == 0) releaseOver(match, 260, 450); // refused: the reserve is full
        log.start();
        runIterationRules(match, noEnd);
        log.stop();
        // Added up here because the next start clears the log.
        allocations += log.allocations;
        frees += log.frees;
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(frees, 0);
    // The lines really did fight and spawn all along.
    EXPECT_EQ(match.playerLine.count, 5);
    EXPECT_EQ(match.enemyLine.count, 5);
    EXPECT_TRUE(match.playerLine.head->troop.attacking);
    EXPECT_TRUE(match.enemyLine.head->troop.attacking);
    // 50 a strike less about 10 of heal, every iteration.
    EXPECT_LT(match.enemyLine.head->troop.hp, TOUGH_HP - 300 * 30);
}

TEST(StepAllocations, EveryBlockOfABusyMatchIsAQueueNode) {
    resetMatchStartAt(calendarSeconds(), calendarSeconds());
    Match match;
    const int buttonX[] = {160, 260, 360};
    int totalAllocations = 0, totalFrees = 0;
    for (int iteration = 1; iteration <= 4000; ++iteration) {
        // Takes the buttons in turn: iteration 9 gives index 1 (x 260), 18 gives index 2 (360), 27
        // gives index 0 (160).
        if (iteration % 9 == 0) releaseOver(match, buttonX[(iteration / 9) % 3], 450);
        // Taken after the release and outside the recording, so a node the release may have added
        // counts as already there, and the vector's own blocks stay out of the log.
        std::vector<TroopNode*> before = nodesOf(match);
        log.start();
        runIterationRules(match, [&](const Side& player, const Side& enemy) {
            return player.isDefeated() || enemy.isDefeated();
        });
        log.stop();
        std::vector<TroopNode*> after = nodesOf(match);

        // These stop the test before the loops below could read past the arrays.
        ASSERT_LE(log.allocations, MAX_RECORDED);
        ASSERT_LE(log.frees, MAX_RECORDED);
        // A new block must still be linked in a line after the step, so a temporary made and freed
        // within it fails here even if it had a node's size.
        for (int i = 0; i < log.allocations; ++i) {
            EXPECT_EQ(log.sizes[i], sizeof(TroopNode)) << "iteration " << iteration;
            EXPECT_TRUE(contains(after, log.allocated[i])) << "iteration " << iteration;
        }
        for (int i = 0; i < log.frees; ++i)
            EXPECT_TRUE(contains(before, log.freed[i])) << "iteration " << iteration;
        // At most a purchase or a deployment, and a spawn.
        EXPECT_LE(log.allocations, 2) << "iteration " << iteration;
        // The nodes gained must equal blocks taken less blocks freed: 6 nodes before, 1 allocated
        // and 2 freed leave 5, and both sides are -1. The casts keep the unsigned sizes from
        // wrapping on such a loss.
        EXPECT_EQ(static_cast<int>(after.size()) - static_cast<int>(before.size()),
                  log.allocations - log.frees)
            << "iteration " << iteration;
        // The checks above also hold for a step in which nothing happens; the totals show at the
        // end that enough nodes came and went for them to mean something.
        totalAllocations += log.allocations;
        totalFrees += log.frees;
    }
    // Troops were bought, deployed, spawned and killed.
    EXPECT_GT(totalAllocations, 200);
    EXPECT_GT(totalFrees, 100);
}

} // namespace
