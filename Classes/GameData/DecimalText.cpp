/*
 * Gathers the digits as a positive 64-bit number, then applies the sign and clamps to the int
 * range.
 */
#include "GameData/DecimalText.h"

#include <cstdint>
#include <limits>

int DecimalText::leadingInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int>::max()) + 1;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // From 2^31 on, further digits are passed over but not added, so text of any length cannot
        // overflow: the largest value is 2147483647 x 10 + 9.
        if (value < kLimit) {
            value = value * 10 + (text[i] - '0');
        }
    }
    if (negative) {
        return value >= kLimit ? std::numeric_limits<int>::min() : static_cast<int>(-value);
    }
    return value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(value);
}
