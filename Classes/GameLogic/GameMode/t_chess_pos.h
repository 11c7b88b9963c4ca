#pragma once
// A board position: column x, then row y (row 0 is the bottom row).

#include <cstdint>

struct t_chess_pos {
    uint8_t x = 0;
    uint8_t y = 0;

    bool operator==(const t_chess_pos& other) const { return x == other.x && y == other.y; }
    bool operator!=(const t_chess_pos& other) const { return !(*this == other); }
};
