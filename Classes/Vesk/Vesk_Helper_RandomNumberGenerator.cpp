#include "Vesk/Vesk_Helper_RandomNumberGenerator.h"

#include "Vesk/Vesk_Helper.h"

int Vesk_Helper_RandomNumberGenerator::operator()(int n) const { return n < 2 ? 0 : Vesk_Helper::rndInt(0, n - 1); }
