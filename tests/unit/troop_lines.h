// Small helpers for the rule tests: lines filled from lists of troops (placed with troopAt,
// tests/support/TroopAt.h), and fixed heal and spawn choices put in for the length of one test.
#pragma once

#include "app/EnemySpawner.h"
#include "battle/HealRoll.h"
#include "battle/Troop.h"
#include "battle/TroopQueue.h"
#include "tests/support/TroopAt.h"

#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace testlines {

// Appends the troops in order: the first becomes the front.
inline void fill(TroopQueue& line, std::initializer_list<Troop> troops) {
    for (const Troop& t : troops) {
        bool ok = false;
        line.enqueue(t, ok);
    }
}

// The troops of a line from the front to the back.
inline std::vector<Troop*> troops(TroopQueue& line) {
    std::vector<Troop*> out;
    for (TroopNode* node = line.head; node != nullptr; node = node->next)
        out.push_back(&node->troop);
    return out;
}

inline std::vector<int> positions(TroopQueue& line) {
    std::vector<int> out;
    for (Troop* t : troops(line))
        out.push_back(t->x);
    return out;
}

// While alive, every heal in combat gives `amount` and the last request is recorded.
class FixedHeal {
  public:
    explicit FixedHeal(int amount) : saved_(combatHealRoll) {
        fixedAmount() = amount;
        calls() = 0;
        combatHealRoll = [](double mean, double sd) {
            ++calls();
            lastMean() = mean;
            lastSd() = sd;
            return fixedAmount();
        };
    }
    ~FixedHeal() { combatHealRoll = saved_; }
    FixedHeal(const FixedHeal&) = delete;
    FixedHeal& operator=(const FixedHeal&) = delete;

    static int& calls() {
        static int n = 0;
        return n;
    }
    static double& lastMean() {
        static double m = 0;
        return m;
    }
    static double& lastSd() {
        static double s = 0;
        return s;
    }

  private:
    static int& fixedAmount() {
        static int a = 0;
        return a;
    }
    HealRollFunction saved_;
};

// While alive, every spawn sends a troop of `kind`.
class FixedSpawnKind {
  public:
    explicit FixedSpawnKind(int kind) : saved_(spawnKindChoice) {
        fixedKind() = kind;
        spawnKindChoice = [](int) { return fixedKind(); };
    }
    ~FixedSpawnKind() { spawnKindChoice = saved_; }
    FixedSpawnKind(const FixedSpawnKind&) = delete;
    FixedSpawnKind& operator=(const FixedSpawnKind&) = delete;

  private:
    static int& fixedKind() {
        static int k = 0;
        return k;
    }
    EnemyKindChoice saved_;
};

// While alive, the spawn choice draws as the game's own does (one rand() % 100 through the
// level's weights) and keeps what it saw: the level it was given and the number rand() gave.
class RecordedSpawnChoice {
  public:
    RecordedSpawnChoice() : saved_(spawnKindChoice) {
        calls() = 0;
        spawnKindChoice = [](int level) {
            ++calls();
            lastLevel() = level;
            lastDraw() = std::rand();
            return enemyKindForRoll(level, lastDraw() % 100);
        };
    }
    ~RecordedSpawnChoice() { spawnKindChoice = saved_; }
    RecordedSpawnChoice(const RecordedSpawnChoice&) = delete;
    RecordedSpawnChoice& operator=(const RecordedSpawnChoice&) = delete;

    static int& calls() {
        static int n = 0;
        return n;
    }
    static int& lastLevel() {
        static int level = 0;
        return level;
    }
    static int& lastDraw() {
        static int draw = 0;
        return draw;
    }

  private:
    EnemyKindChoice saved_;
};

} // namespace testlines
