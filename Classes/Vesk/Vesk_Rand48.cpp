#include "Vesk/Vesk_Rand48.h"

namespace {

const uint64_t kMultiplier = 0x5DEECE66Dull;
const uint64_t kIncrement = 0xBull;
const uint64_t kMask = (1ull << 48) - 1;

// Unseeded, the state is 0, as in the GNU C library.
uint64_t g_state = 0;

}  // namespace

void Vesk_Rand48::seed(long value) { g_state = ((static_cast<uint64_t>(value) & 0xFFFFFFFFull) << 16) | 0x330Eull; }

long Vesk_Rand48::lrand48() {
    g_state = (kMultiplier * g_state + kIncrement) & kMask;
    return static_cast<long>(g_state >> 17);
}

uint64_t Vesk_Rand48::state() { return g_state; }

void Vesk_Rand48::setState(uint64_t state) { g_state = state & kMask; }
