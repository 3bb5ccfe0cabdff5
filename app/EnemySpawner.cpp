// The enemy spawner: one computer troop every 25 iterations, of a kind weighted by the level.
#include "app/EnemySpawner.h"

#include "app/Match.h"
#include "app/MatchClock.h"

#include <cstdlib>
#include <ctime>

namespace {

// Upper bounds (inclusive) of the draws that give a curto and a suporte at each level; every
// draw above them gives a longo. The higher the level, the fewer curto and the more longo.
struct LevelWeights {
    int lastCurto;
    int lastSuporte;
};
constexpr LevelWeights WEIGHTS[] = {
    {69, 79}, // level 1: 70 % curto, 10 % suporte, 20 % longo
    {59, 69}, // level 2: 60 %, 10 %, 30 %
    {39, 59}, // level 3: 40 %, 20 %, 40 %
    {29, 49}, // level 4: 30 %, 20 %, 50 %
};

} // namespace

EnemyKindChoice spawnKindChoice = chooseEnemyKind;

int enemyKindForRoll(int level, int r) {
    // The level never leaves 1..4; anything else is read as the nearest level.
    int index = level < 1 ? 0 : level > 4 ? 3 : level - 1;
    const LevelWeights& weights = WEIGHTS[index];
    if (r <= weights.lastCurto) return KIND_CURTO;
    if (r <= weights.lastSuporte) return KIND_SUPORTE;
    return KIND_LONGO;
}

int chooseEnemyKind(int level) {
    return enemyKindForRoll(level, std::rand() % 100);
}

void spawnStep(Match& match) {
    if (match.spawnCounter != SPAWN_PERIOD) {
        ++match.spawnCounter;
        return;
    }
    // Seeded with the current second before every choice: choices made within one second at
    // the same level all give the same kind.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    int kind = spawnKindChoice(DifficultyLevel);
    Troop& kindTemplate = kind == KIND_CURTO   ? static_cast<Troop&>(match.icurtoTemplate)
                          : kind == KIND_LONGO ? static_cast<Troop&>(match.ilongoTemplate)
                                               : static_cast<Troop&>(match.isuporteTemplate);
    kindTemplate.x = ENEMY_ENTRY_X;
    // A full line loses the troop; the counter starts over all the same.
    bool ok;
    match.enemyLine.enqueue(kindTemplate, ok);
    match.spawnCounter = 1;
}
