#pragma once
// Dot-matrix shapes of the characters a HUD shows most (digits, capitals
// and a few signs), so that the sample bitmap fonts read as text. Each
// shape is 7 rows of 5 cells, top row first, '#' a lit cell.

#include <cstdint>

namespace artpack {

class GlyphPatterns {
public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 7;

    // The 7 rows of the character (lower-case letters take the capital's),
    // or null for a character without a shape.
    static const char* const* rowsOf(uint32_t codePoint);
};

}  // namespace artpack
