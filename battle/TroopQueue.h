// TroopQueue: a bounded first-in, first-out queue of troops held by value in a linked list,
// and the three lines of the game built on it.
//
// A lane line's head is its front troop (the one that fights), its tail the back of the line.
// The reserve's head is the next troop to deploy. Other parts of the game walk a line through
// `head` and `next` and change its troops in place; only the owner adds or removes nodes.
// Queues are never copied.
#pragma once

#include "battle/Troop.h"

struct Side;
class EnemyLine;
class PlayerLine;

struct TroopNode {
    TroopNode* next = nullptr;
    Troop troop;
};

class TroopQueue {
  public:
    TroopNode* tail = nullptr;
    TroopNode* head = nullptr;
    int32_t capacity;
    int32_t count = 0;

    explicit TroopQueue(int capacity);
    ~TroopQueue();
    TroopQueue(const TroopQueue&) = delete;
    TroopQueue& operator=(const TroopQueue&) = delete;

    // Adds a copy at the tail; `ok` is false (and nothing changes) when the queue is full.
    void enqueue(Troop troop, bool& ok);
    // Copies the head into `out` and frees its node; `ok` is false (nothing changes) if empty.
    void dequeue(Troop& out, bool& ok);
    bool isEmpty() const { return head == nullptr; }
    bool isFull() const { return count == capacity; }
    // Empties the queue, freeing every node.
    void clear();
};

// The player's troops in the lane; the head is the rightmost troop, nearest the enemy.
class PlayerLine : public TroopQueue {
  public:
    explicit PlayerLine(int capacity = 5) : TroopQueue(capacity) {}
    // The player's combat step against the computer's line and base.
    void fight(EnemyLine& enemyLine, Side& enemySide);
    // One march step to the right, followers closing up behind the front.
    void advance();
    // Removes the front troop if it is dead.
    void removeDeadFront();
};

// The computer's troops in the lane; the head is the leftmost troop, nearest the player.
class EnemyLine : public TroopQueue {
  public:
    explicit EnemyLine(int capacity = 5) : TroopQueue(capacity) {}
    // The computer's combat step against the player's line and base.
    void fight(PlayerLine& playerLine, Side& playerSide);
    // One march step to the left, followers closing up behind the front.
    void advance();
    // Removes the front troop if it is dead, paying its bounty to the player.
    void removeDeadFront(Side& playerSide);
};

// Troops bought by the player, waiting to enter the lane.
class ReserveLine : public TroopQueue {
  public:
    explicit ReserveLine(int capacity = 4) : TroopQueue(capacity) {}
    // Whether the head may deploy now; otherwise counts the head's countdown down by one.
    bool frontReady();
};
