/*
 * Seeds the random streams and defines the three shared ones, each with its own state.
 */
#include "Vesk/Vesk_RandomStream.h"

#include "Vesk/Vesk_Helper.h"

namespace {

// Each 0 until seeded.
Vesk_RandomStream g_board;
Vesk_RandomStream g_screens;
Vesk_RandomStream g_gameState;

}  // namespace

void Vesk_RandomStream::seed(int value) {
    // Only a nonzero seed gives a repeatable sequence; a negative one wraps, -1 to 0xFFFFFFFF.
    m_nState = static_cast<uint32_t>(value == 0 ? Vesk_Helper::time_now() : value);
}

Vesk_RandomStream& Vesk_RandomStream::board() { return g_board; }

Vesk_RandomStream& Vesk_RandomStream::screens() { return g_screens; }

Vesk_RandomStream& Vesk_RandomStream::gameState() { return g_gameState; }
