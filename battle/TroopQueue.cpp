// The bounded troop queue and the reserve's countdown.
#include "battle/TroopQueue.h"

TroopQueue::TroopQueue(int capacity) : capacity(capacity) {}

TroopQueue::~TroopQueue() {
    clear();
}

void TroopQueue::enqueue(Troop troop, bool& ok) {
    if (count == capacity) {
        ok = false;
        return;
    }
    auto* node = new TroopNode{nullptr, troop};
    if (head == nullptr) {
        head = node;
    } else {
        tail->next = node;
    }
    tail = node;
    ++count;
    ok = true;
}

void TroopQueue::dequeue(Troop& out, bool& ok) {
    if (head == nullptr) {
        ok = false;
        return;
    }
    TroopNode* old = head;
    out = old->troop;
    head = old->next;
    if (head == nullptr) tail = nullptr;
    delete old;
    --count;
    ok = true;
}

void TroopQueue::clear() {
    // The troops are discarded, so the nodes are freed directly rather than copied out first.
    while (head != nullptr) {
        TroopNode* old = head;
        head = old->next;
        delete old;
        --count;
    }
    tail = nullptr;
}

bool ReserveLine::frontReady() {
    if (head == nullptr) return false;
    if (head->troop.countdown <= 0) return true;
    --head->troop.countdown;
    return false;
}
