// Heal roll (placeholder until the rules land).
#include "battle/HealRoll.h"

int rollHeal(double mean, double) {
    return static_cast<int>(mean);
}
uint32_t healSeedFromClock(int64_t) {
    return 1;
}
double healNormalForSeed(uint32_t) {
    return 0.0;
}
int rollHealWithSeed(uint32_t, double mean, double) {
    return static_cast<int>(mean);
}
