/*
 * Takes the draw from the stream when one is set; n under 2 consumes no draw.
 */
#include "Vesk/Vesk_Helper_RandomNumberGenerator.h"

#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_RandomStream.h"

int Vesk_Helper_RandomNumberGenerator::operator()(int n) const {
    if (n < 2) {
        return 0;
    }
    return m_pStream != nullptr ? m_pStream->nextInt(0, n - 1) : Vesk_Helper::rndInt(0, n - 1);
}
