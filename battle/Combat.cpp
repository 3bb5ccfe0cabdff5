// Front-line combat: each side's step decides who strikes, who heals and who strikes a base.
//
// Only the two fronts and the troop right behind each front take part. Hit points may go to 0
// or below here; such a troop keeps fighting until the casualty step removes it, so a front
// killed in the player's step still strikes back in the computer's step, and a heal can lift a
// front back above 0 before the casualty step looks at it. How far each kind reaches is one of
// its figures in battle/Troop.h.
#include "battle/HealRoll.h"
#include "battle/Side.h"
#include "battle/TroopQueue.h"

namespace {

constexpr int PLAYER_BASE_LINE = 750; // a player front at or past this stands at the enemy base
constexpr int ENEMY_BASE_LINE = 100;  // a computer front at or before this, at the player's

void clearFlags(TroopQueue& line) {
    for (TroopNode* node = line.head; node != nullptr; node = node->next)
        node->troop.attacking = false;
}

void strikeBase(Troop& front, Side& opposingSide) {
    opposingSide.baseHp -= front.attack;
    if (opposingSide.baseHp < 0) opposingSide.baseHp = 0;
    front.attacking = true;
}

// The front rule with both lines holding troops. `gap` is the computer front's x minus the
// player front's x, the same signed number for both sides.
void frontRule(TroopQueue& ownLine, Troop& opposingFront, int gap) {
    Troop& front = ownLine.head->troop;
    if ((front.kind == KIND_CURTO && gap <= CURTO_REACH) ||
        (front.kind == KIND_LONGO && gap <= LONGO_REACH)) {
        front.attacking = true;
        opposingFront.hp -= front.attack;
    } else if (front.kind == KIND_SUPORTE && gap <= SUPORTE_REACH) {
        // A suporte cannot strike: it only takes the blow, and keeps walking.
        front.hp -= opposingFront.attack;
        front.attacking = false;
    } else {
        clearFlags(ownLine);
    }
}

// The second-place rule. `reachToOpposing` is the second troop's signed distance to the
// opposing front, `behindOwnFront` its signed distance behind its own front.
void secondPlaceRule(TroopQueue& ownLine, Troop& opposingFront, int reachToOpposing,
                     int behindOwnFront, double healMean, double healSd) {
    Troop& second = ownLine.head->next->troop;
    if (second.kind == KIND_LONGO && reachToOpposing <= SECOND_LONGO_REACH) {
        second.attacking = true;
        opposingFront.hp -= second.attack;
    } else if (second.kind == KIND_SUPORTE && behindOwnFront <= HEAL_REACH) {
        second.attacking = true;
        ownLine.head->troop.hp += combatHealRoll(healMean, healSd);
    }
    // Out of reach: the flag stays as it was.
}

} // namespace

void PlayerLine::fight(EnemyLine& enemyLine, Side& enemySide) {
    if (head == nullptr) return;
    Troop& front = head->troop;

    if (enemyLine.head == nullptr) {
        if (front.x < PLAYER_BASE_LINE) {
            // Short of the base nothing is in reach, whatever the front's kind, so no troop
            // may be held back by a flag left over from an earlier strike or heal.
            clearFlags(*this);
        } else if (front.kind == KIND_CURTO || front.kind == KIND_LONGO) {
            strikeBase(front, enemySide);
        }
        // A suporte at the base line cannot strike it and simply waits there.
        return;
    }

    Troop& opposingFront = enemyLine.head->troop;
    frontRule(*this, opposingFront, opposingFront.x - front.x);
    if (head->next != nullptr) {
        const Troop& second = head->next->troop;
        secondPlaceRule(*this, opposingFront, opposingFront.x - second.x, front.x - second.x,
                        PLAYER_HEAL_MEAN, PLAYER_HEAL_SD);
    }
}

void EnemyLine::fight(PlayerLine& playerLine, Side& playerSide) {
    if (head == nullptr) return;
    Troop& front = head->troop;

    if (playerLine.head == nullptr) {
        if (front.x > ENEMY_BASE_LINE) {
            clearFlags(*this);
        } else if (front.kind == KIND_SUPORTE) {
            // A suporte that reaches the player's base gives itself up (and its bounty).
            front.hp = 0;
            front.attacking = false;
        } else {
            strikeBase(front, playerSide);
        }
        return;
    }

    Troop& opposingFront = playerLine.head->troop;
    frontRule(*this, opposingFront, front.x - opposingFront.x);
    if (head->next != nullptr) {
        const Troop& second = head->next->troop;
        secondPlaceRule(*this, opposingFront, second.x - opposingFront.x, second.x - front.x,
                        ENEMY_HEAL_MEAN, ENEMY_HEAL_SD);
    }
}
