#pragma once
// Sixteen cells of a GameModel_MatchGrid tested at a time, in the
// compiler's vector types: one operation compares sixteen home codes with
// sixteen other codes, and the results come back as a bit per cell (bit j
// for the cell j after the first). The run finder and the possible-move
// search read the grid this way; the grid's padding keeps a read of sixteen
// codes from any grid cell inside it.

#include <cstdint>
#include <cstring>

#include "GameLogic/GameMode/GameModel_MatchGrid.h"

struct GameModel_MatchLanes {
    static constexpr int s_nLanes = 16;
    // Sixteen codes, and sixteen test results (0 or -1 each).
    using Codes = uint8_t __attribute__((vector_size(16)));
    using Tests = int8_t __attribute__((vector_size(16)));

    static Codes loadCodes(const uint8_t* at) {
        Codes codes;
        std::memcpy(&codes, at, sizeof(codes));
        return codes;
    }
    // Swap codes are test results already (GameModel_MatchGrid::s_nSwappable).
    static Tests loadTests(const uint8_t* at) {
        Tests tests;
        std::memcpy(&tests, at, sizeof(tests));
        return tests;
    }
    static Tests same(const Codes& home, const uint8_t* other) {
        return reinterpret_cast<Tests>(home == loadCodes(other));
    }

    // Bit j of the answer is set when test j held.
    static uint16_t bits(const Tests& tests) {
#if defined(__SSE2__)
        // The byte mask instruction, through the compiler's builtin.
        using Bytes = char __attribute__((vector_size(16)));
        Bytes bytes;
        std::memcpy(&bytes, &tests, sizeof(bytes));
        return static_cast<uint16_t>(__builtin_ia32_pmovmskb128(bytes));
#else
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "lane j is byte j");
        // The lowest bit of each byte to bit 56 + j (the partial products
        // are distinct powers of two).
        constexpr uint64_t s_lowBits = 0x0101010101010101ull;
        constexpr uint64_t s_gather = 0x0102040810204080ull;
        uint64_t low = 0;
        uint64_t high = 0;
        std::memcpy(&low, &tests, sizeof(low));
        std::memcpy(&high, reinterpret_cast<const unsigned char*>(&tests) + sizeof(low), sizeof(high));
        return static_cast<uint16_t>((((low & s_lowBits) * s_gather) >> 56) |
                                     ((((high & s_lowBits) * s_gather) >> 56) << 8));
#endif
    }

    // One bit per grid cell h + k, k below `count` (at most 64): the cell
    // matches the cell `step` after it (the grid's same(h + k, h + k + step)).
    static uint64_t sameAsNext(const uint8_t* homeCodes, const uint8_t* otherCodes, int h, int step, int count) {
        uint64_t found = 0;
        for (int k = 0; k < count; k += s_nLanes) {
            const uint64_t stretch = bits(same(loadCodes(homeCodes + h + k), otherCodes + h + k + step));
            found |= stretch << k;
        }
        return count < 64 ? found & ((uint64_t{1} << count) - 1) : found;
    }

    static_assert(sizeof(Codes) == s_nLanes && sizeof(Tests) == s_nLanes, "one lane per cell");
    static_assert(GameModel_MatchGrid::s_nPadding >= s_nLanes, "a read of sixteen codes stays in the grid");
    static_assert(GameModel_MatchGrid::s_nSwappable == 0xFF, "a swap code is a test result");
};
