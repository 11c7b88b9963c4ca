#pragma once
// Every random stream of the game as a new process has it: the board's
// (the framework generator behind Vesk_Helper, the 48-bit generator and
// the default engine), the screens' and the game state's, and rand. The
// fixtures of the game's tests call it at set-up, so what a test draws
// does not depend on the tests before it. Header-only: a program that
// includes it links the framework services.

#include "Vesk/Vesk_DefaultEngine.h"
#include "Vesk/Vesk_PlatformRand.h"
#include "Vesk/Vesk_Rand48.h"
#include "Vesk/Vesk_Rand48Stream.h"
#include "Vesk/Vesk_RandomStream.h"

namespace orbis::test {

inline void resetRandomStreams() {
    Vesk_RandomStream::board().setState(0);
    Vesk_Rand48::setState(0);
    Vesk_DefaultEngine::reset();
    Vesk_RandomStream::screens().setState(0);
    Vesk_RandomStream::gameState().setState(0);
    Vesk_Rand48Stream::gameState().setState(0);
    // Unseeded, rand behaves as if seeded with 1.
    Vesk_PlatformRand::seed(1);
}

}  // namespace orbis::test
