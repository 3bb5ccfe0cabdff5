// Enemy spawner (placeholder until the rules land).
#include "app/EnemySpawner.h"

#include "app/Match.h"

int enemyKindForRoll(int, int) {
    return 1;
}
int chooseEnemyKind(int) {
    return 1;
}
void spawnStep(Match&) {}
