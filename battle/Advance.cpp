// Advance and casualties (placeholder until the rules land).
#include "battle/Side.h"
#include "battle/TroopQueue.h"

void PlayerLine::advance() {}
void EnemyLine::advance() {}
void PlayerLine::removeDeadFront() {}
void EnemyLine::removeDeadFront(Side&) {}
