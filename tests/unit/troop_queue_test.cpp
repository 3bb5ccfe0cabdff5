// The bounded troop queue and the reserve's countdown.
#include "battle/TroopQueue.h"
#include "tests/support/TroopAt.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Walks the queue from head to tail checking the links against `count`.
std::vector<int> positions(const TroopQueue& q) {
    std::vector<int> xs;
    // Ends on the last node reachable from the head, or stays null for an empty queue, so the one
    // comparison with the tail covers both cases.
    const TroopNode* last = nullptr;
    for (const TroopNode* n = q.head; n != nullptr; n = n->next) {
        xs.push_back(n->troop.x);
        last = n;
    }
    // These checks are EXPECT, not ASSERT, so a broken link is reported and the positions still go
    // back to the caller for its own comparison.
    EXPECT_EQ(static_cast<int>(xs.size()), q.count);
    EXPECT_EQ(last, q.tail);
    EXPECT_EQ(q.head == nullptr, q.tail == nullptr);
    return xs;
}

TEST(TroopQueue, StartsEmpty) {
    PlayerLine line;
    EXPECT_TRUE(line.isEmpty());
    EXPECT_EQ(line.count, 0);
    EXPECT_EQ(line.capacity, 5);
    EXPECT_EQ(ReserveLine().capacity, 4);
    EXPECT_EQ(EnemyLine().capacity, 5);
}

TEST(TroopQueue, LeavesInArrivalOrderWithChangesMadeInPlace) {
    EnemyLine line;
    bool ok = false;
    for (int x : {800, 810, 820}) {
        line.enqueue(troopAt(KIND_CURTO, x), ok);
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(positions(line), (std::vector<int>{800, 810, 820}));
    // The changes are written into the nodes while they wait in the line, so the values read after
    // dequeue show that the stored troop itself comes out, not the one first handed in.
    line.head->troop.hp = -5; // as combat would
    line.head->troop.attacking = true;
    line.head->next->troop.countdown = 4;

    Troop out;
    line.dequeue(out, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(out.x, 800);
    EXPECT_EQ(out.hp, -5);
    EXPECT_TRUE(out.attacking);
    line.dequeue(out, ok);
    EXPECT_EQ(out.x, 810);
    EXPECT_EQ(out.countdown, 4);
    EXPECT_EQ(positions(line), (std::vector<int>{820}));
}

TEST(TroopQueue, FirstNodeIsHeadAndTailAndLastDequeueEmptiesBoth) {
    ReserveLine line;
    bool ok = false;
    line.enqueue(troopAt(KIND_CURTO, 1), ok);
    EXPECT_EQ(line.head, line.tail);
    EXPECT_EQ(line.head->next, nullptr);
    Troop out;
    line.dequeue(out, ok);
    EXPECT_TRUE(ok);
    // Head and tail must become null together. A tail left on the removed node would break the
    // rule that positions() checks for an empty queue.
    EXPECT_EQ(line.head, nullptr);
    EXPECT_EQ(line.tail, nullptr);
    EXPECT_EQ(line.count, 0);
}

TEST(TroopQueue, FullQueueRefusesAndKeepsEverything) {
    struct Case {
        const char* name;
        int capacity;
    };
    for (Case c : {Case{"lane line", 5}, Case{"reserve", 4}}) {
        SCOPED_TRACE(c.name);
        TroopQueue q(c.capacity);
        bool ok = false;
        std::vector<int> expected;
        for (int i = 0; i < c.capacity; ++i) {
            q.enqueue(troopAt(KIND_CURTO, i * 10), ok);
            expected.push_back(i * 10);
        }
        EXPECT_TRUE(q.isFull());
        // The end nodes are remembered by address, so a refused enqueue that replaced a node by an
        // equal one would still be caught.
        TroopNode* head = q.head;
        TroopNode* tail = q.tail;
        q.enqueue(troopAt(KIND_CURTO, 999), ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(q.count, c.capacity);
        EXPECT_EQ(q.head, head);
        EXPECT_EQ(q.tail, tail);
        EXPECT_EQ(positions(q), expected);

        // Giving up the head makes room for exactly one more.
        Troop out;
        // With capacity 5 the line holds 0 to 40. Taking out 0 frees one place, 999 fills it and
        // 1000 is refused, so the tail stays at 999.
        q.dequeue(out, ok);
        q.enqueue(troopAt(KIND_CURTO, 999), ok);
        EXPECT_TRUE(ok);
        q.enqueue(troopAt(KIND_CURTO, 1000), ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(q.tail->troop.x, 999);
    }
}

TEST(TroopQueue, DequeueFromEmptyLeavesTheOutParameterAlone) {
    PlayerLine line;
    Troop out = troopAt(KIND_CURTO, 123).hp(77);
    // Starts as true, so the false expected below can only come from dequeue reporting the empty
    // line.
    bool ok = true;
    line.dequeue(out, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(out.x, 123);
    EXPECT_EQ(out.hp, 77);
    EXPECT_TRUE(line.isEmpty());
}

TEST(TroopQueue, ClearEmptiesAnyLengthAndAcceptsAgain) {
    // The lengths run from 0 to the player line's capacity of 5, so clear meets an empty line, a
    // single node that is both head and tail, and a full line.
    for (int n = 0; n <= 5; ++n) {
        SCOPED_TRACE(n);
        PlayerLine line;
        bool ok = false;
        for (int i = 0; i < n; ++i)
            line.enqueue(troopAt(KIND_CURTO, i), ok);
        line.clear();
        EXPECT_TRUE(line.isEmpty());
        EXPECT_EQ(line.count, 0);
        EXPECT_EQ(line.tail, nullptr);
        // A cleared line must work like a new one: positions() checks that the one new node is
        // both head and tail and that the count is 1.
        line.enqueue(troopAt(KIND_CURTO, 42), ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(positions(line), (std::vector<int>{42}));
    }
}

TEST(ReserveLineFrontReady, CountsDownOnlyTheHeadAndThenStaysReady) {
    ReserveLine reserve;
    bool ok = false;
    EXPECT_FALSE(reserve.frontReady()); // empty
    // The two countdowns differ so that the troops can be told apart: the 12 of the second must be
    // untouched at the end, since waiting behind the front does not count.
    Troop first = troopAt(KIND_CURTO, 0);
    first.countdown = 2;
    Troop second = troopAt(KIND_CURTO, 0);
    second.countdown = 12;
    reserve.enqueue(first, ok);
    reserve.enqueue(second, ok);

    // A call that finds the countdown above zero lowers it by one and still answers false. A front
    // troop that starts at 2 is therefore ready on the third call, not the second.
    EXPECT_FALSE(reserve.frontReady()); // 2 -> 1
    EXPECT_FALSE(reserve.frontReady()); // 1 -> 0, still not ready in this call
    EXPECT_EQ(reserve.head->troop.countdown, 0);
    EXPECT_TRUE(reserve.frontReady());
    EXPECT_TRUE(reserve.frontReady()); // stays ready without changing
    EXPECT_EQ(reserve.head->troop.countdown, 0);
    EXPECT_EQ(reserve.head->next->troop.countdown, 12);

    reserve.head->troop.countdown = -3; // below zero counts as run out
    EXPECT_TRUE(reserve.frontReady());
    EXPECT_EQ(reserve.head->troop.countdown, -3);
}

} // namespace
