#pragma once
// The process-wide rand/srand pair, as our own code: the additive feedback
// generator of the GNU C library (degree 31), so the bag shuffles draw the
// same numbers on every platform and tests can seed it.

#include <cstdint>

class Vesk_PlatformRand {
public:
    Vesk_PlatformRand() = delete;

    static constexpr int kMax = 2147483647;

    // The one seeding point. Before any call the generator behaves as if
    // seeded with 1; a seed of 0 counts as 1.
    static void seed(unsigned int value);
    // The next value, 0 to kMax.
    static int rand();
};
