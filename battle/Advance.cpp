// Advance and casualties: both lines take one march step, then a dead front leaves its line.
//
// The march pass runs from the front to the back and moves the front last, so the first
// follower is compared with the front before the front's own step (it starts one pass late and
// then walks 60 pixels behind), while each troop further back is compared with the troop ahead
// after that troop has moved. Neither rule looks at hit points: the dead walk until removed.
#include "battle/Side.h"
#include "battle/TroopQueue.h"

namespace {

constexpr int STEP = 10;
constexpr int FOLLOW_DISTANCE = 50;    // a follower closes up while further behind than this
constexpr int PLAYER_FRONT_STOP = 750; // the computer's base line
constexpr int ENEMY_FRONT_STOP = 100;  // the player's base line

int bountyFor(int kind) {
    switch (kind) {
    case KIND_CURTO:
        return 10;
    case KIND_LONGO:
        return 15;
    case KIND_SUPORTE:
        return 5;
    default:
        return 0;
    }
}

// Takes the head off a line whose front is dead; the troop is discarded.
void discardFront(TroopQueue& line) {
    Troop discarded;
    bool ok;
    line.dequeue(discarded, ok);
}

} // namespace

void PlayerLine::advance() {
    for (TroopNode* node = head; node != nullptr; node = node->next) {
        if (node->next != nullptr) {
            Troop& follower = node->next->troop;
            if (follower.x < node->troop.x - FOLLOW_DISTANCE) follower.x += STEP;
        } else {
            Troop& front = head->troop;
            if (front.x < PLAYER_FRONT_STOP && !front.attacking) front.x += STEP;
        }
    }
}

void EnemyLine::advance() {
    for (TroopNode* node = head; node != nullptr; node = node->next) {
        if (node->next != nullptr) {
            Troop& follower = node->next->troop;
            if (follower.x > node->troop.x + FOLLOW_DISTANCE) follower.x -= STEP;
        } else {
            Troop& front = head->troop;
            if (front.x > ENEMY_FRONT_STOP && !front.attacking) front.x -= STEP;
        }
    }
}

void PlayerLine::removeDeadFront() {
    if (head != nullptr && head->troop.hp <= 0) discardFront(*this);
}

void EnemyLine::removeDeadFront(Side& playerSide) {
    if (head != nullptr && head->troop.hp <= 0) {
        playerSide.money += bountyFor(head->troop.kind);
        discardFront(*this);
    }
}
