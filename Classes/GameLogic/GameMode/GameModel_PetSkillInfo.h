#pragma once
// One shot of a pet skill: the removal shape and the cell it aims at.

#include <cstdint>

struct GameModel_PetSkillInfo {
    // 0 one cell, 1 row, 2 column, 3 the 3 x 3 area, 4 both diagonals;
    // other kinds are recorded but remove nothing.
    int8_t m_nKind = 0;
    int8_t m_nX = 0;
    int8_t m_nY = 0;
};
