/*
 * Sums a drop path's waiting times: delays 0, 2, 1 give arrivals 1, 4, 6, and an empty path gives
 * 0.
 */
#include "GameLogic/GameMode/GameModel_ChessItemDropInfo.h"

#include <cstddef>

int GameModel_ChessItemDropInfo::getDelaySteps(int8_t n) const {
    const int count = static_cast<int>(m_vSteps.size());
    const int last = (n < 0 || n >= count) ? count - 1 : n;
    int total = 0;
    for (int i = 0; i <= last; ++i) {
        total += m_vSteps[static_cast<std::size_t>(i)].m_nDelay + 1;
    }
    return total;
}
