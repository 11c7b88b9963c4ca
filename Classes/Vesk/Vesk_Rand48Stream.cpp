/*
 * Steps a 48-bit state held in each stream object and hands out two shared streams.
 */
#include "Vesk/Vesk_Rand48Stream.h"

namespace {

const uint64_t kMultiplier = 0x5DEECE66Dull;
const uint64_t kIncrement = 0xBull;
const uint64_t kMask = (1ull << 48) - 1;

Vesk_Rand48Stream g_board;
Vesk_Rand48Stream g_gameState;

}  // namespace

void Vesk_Rand48Stream::seed(long value) {
    // Seed 1 gives 0x1330E.
    m_nState = ((static_cast<uint64_t>(value) & 0xFFFFFFFFull) << 16) | 0x330Eull;
}

long Vesk_Rand48Stream::next() {
    // The 64-bit product may wrap; its low 48 bits, all the mask keeps, stay exact.
    m_nState = (kMultiplier * m_nState + kIncrement) & kMask;
    return static_cast<long>(m_nState >> 17);
}

void Vesk_Rand48Stream::setState(uint64_t state) { m_nState = state & kMask; }

Vesk_Rand48Stream& Vesk_Rand48Stream::board() { return g_board; }

Vesk_Rand48Stream& Vesk_Rand48Stream::gameState() { return g_gameState; }
