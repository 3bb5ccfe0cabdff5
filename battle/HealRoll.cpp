// The heal roll: a clock-seeded minimal standard generator feeding Marsaglia's polar method.
#include "battle/HealRoll.h"

#include <chrono>
#include <cmath>

namespace {

constexpr uint32_t MODULUS = 2147483647; // 2^31 - 1
constexpr uint32_t MULTIPLIER = 16807;
constexpr uint32_t SCHRAGE_Q = 127773; // MODULUS / MULTIPLIER
constexpr uint32_t SCHRAGE_R = 2836;   // MODULUS % MULTIPLIER

// The minimal standard generator: state' = 16807 * state mod (2^31 - 1), the new state being
// the draw (1 .. 2^31 - 2). Schrage's method keeps the product inside 32 bits.
class MinimalStandard {
  public:
    explicit MinimalStandard(uint32_t seed) : state_(static_cast<int32_t>(seed)) {}

    int32_t draw() {
        int32_t t = static_cast<int32_t>(MULTIPLIER) * (state_ % static_cast<int32_t>(SCHRAGE_Q)) -
                    static_cast<int32_t>(SCHRAGE_R) * (state_ / static_cast<int32_t>(SCHRAGE_Q));
        if (t < 0) t += static_cast<int32_t>(MODULUS);
        state_ = t;
        return state_;
    }

  private:
    int32_t state_;
};

// A uniform number in [0, 1) from two draws, enough of them to fill a double's 53 bits:
// each draw gives one digit in base 2^31 - 2, the first draw the lower one.
double uniform(MinimalStandard& generator) {
    constexpr double range = static_cast<double>(MODULUS - 1);
    double low = static_cast<double>(generator.draw() - 1);
    double high = static_cast<double>(generator.draw() - 1);
    return (low + high * range) / (range * range);
}

} // namespace

HealRollFunction combatHealRoll = rollHeal;

int64_t healClockNanoseconds() {
    using namespace std::chrono;
    auto sinceEpoch = system_clock::now().time_since_epoch();
    return static_cast<int64_t>(duration_cast<microseconds>(sinceEpoch).count()) * 1000;
}

namespace {

// Brings any number into the generator's range 1..2147483646: state 0 would stay 0 forever
// (every pair rejected, an endless loop) and a state past the modulus gives wrong draws.
uint32_t reduceSeed(uint32_t value) {
    uint32_t seed = value % MODULUS;
    return seed == 0 ? 1 : seed;
}

} // namespace

uint32_t healSeedFromClock(int64_t nanosecondsSinceEpoch) {
    return reduceSeed(static_cast<uint32_t>(static_cast<uint64_t>(nanosecondsSinceEpoch)));
}

double healNormalForSeed(uint32_t seed) {
    MinimalStandard generator(reduceSeed(seed));
    double x, y, s;
    do {
        double u1 = uniform(generator);
        double u2 = uniform(generator);
        x = 2.0 * u1 - 1.0;
        y = 2.0 * u2 - 1.0;
        s = x * x + y * y;
    } while (s > 1.0 || s == 0.0);
    // Only the value from y is used; the one that x would give is dropped.
    return y * std::sqrt(-2.0 * std::log(s) / s);
}

int rollHealWithSeed(uint32_t seed, double mean, double standardDeviation) {
    return static_cast<int>(healNormalForSeed(seed) * standardDeviation + mean);
}

int rollHeal(double mean, double standardDeviation) {
    return rollHealWithSeed(healSeedFromClock(healClockNanoseconds()), mean, standardDeviation);
}
