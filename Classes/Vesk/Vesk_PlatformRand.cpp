#include "Vesk/Vesk_PlatformRand.h"

namespace {

struct State {
    uint32_t ring[31];
    int front = 0;  // index of r[i-31] in the ring
    bool seeded = false;
};

State g_state;

void seedState(State& s, unsigned int value) {
    int32_t r[34];
    r[0] = static_cast<int32_t>(value == 0 ? 1 : value);
    for (int i = 1; i < 31; ++i) {
        // r[i] = 16807 * r[i-1] mod (2^31 - 1), by Schrage's method.
        int32_t hi = r[i - 1] / 127773;
        int32_t lo = r[i - 1] % 127773;
        int32_t word = 16807 * lo - 2836 * hi;
        if (word < 0) {
            word += 2147483647;
        }
        r[i] = word;
    }
    for (int i = 31; i < 34; ++i) {
        r[i] = r[i - 31];
    }
    for (int i = 0; i < 31; ++i) {
        s.ring[i] = static_cast<uint32_t>(r[i + 3]);
    }
    s.front = 0;
    s.seeded = true;
    // The first 310 outputs after r[33] are discarded.
    for (int i = 0; i < 310; ++i) {
        Vesk_PlatformRand::rand();
    }
}

}  // namespace

void Vesk_PlatformRand::seed(unsigned int value) { seedState(g_state, value); }

int Vesk_PlatformRand::rand() {
    State& s = g_state;
    if (!s.seeded) {
        seedState(s, 1);
    }
    // r[i] = r[i-31] + r[i-3]; the ring holds the last 31 values, oldest at front.
    uint32_t oldest = s.ring[s.front];
    uint32_t third = s.ring[(s.front + 28) % 31];
    uint32_t next = oldest + third;
    s.ring[s.front] = next;
    s.front = (s.front + 1) % 31;
    return static_cast<int>(next >> 1);
}
