#pragma once
// The result record of one won level, owned and zeroed by the result
// screen: the first value is the silver paid for the stars newly earned;
// the other three are not set by the level records.

#include <cstdint>

class Reward {
public:
    int32_t m_nCoin = 0;
    int32_t m_nReserved[3] = {0, 0, 0};
};
