#pragma once
// An amount of each of the two macaron currencies (a price or a feed cost).

#include <cstdint>

class Macaron {
public:
    Macaron() = default;
    Macaron(int32_t macaron1, int32_t macaron2);

    int32_t m_nMacaron1 = 0;
    int32_t m_nMacaron2 = 0;
};
