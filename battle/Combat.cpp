// Front-line combat (placeholder until the rules land).
#include "battle/Side.h"
#include "battle/TroopQueue.h"

void PlayerLine::fight(EnemyLine&, Side&) {}
void EnemyLine::fight(PlayerLine&, Side&) {}
