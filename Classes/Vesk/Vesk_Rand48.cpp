/*
 * Forwards each call to the shared board() stream and keeps no state here, so both routes continue
 * one sequence.
 */
#include "Vesk/Vesk_Rand48.h"

#include "Vesk/Vesk_Rand48Stream.h"

void Vesk_Rand48::seed(long value) { Vesk_Rand48Stream::board().seed(value); }

long Vesk_Rand48::lrand48() { return Vesk_Rand48Stream::board().next(); }

uint64_t Vesk_Rand48::state() { return Vesk_Rand48Stream::board().state(); }

void Vesk_Rand48::setState(uint64_t state) { Vesk_Rand48Stream::board().setState(state); }
