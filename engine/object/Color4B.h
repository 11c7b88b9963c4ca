/*
 * A four-byte colour value that starts as transparent black. It converts to and from Color3B by
 * adding or dropping the alpha, and from Color4F by rounding.
 */
#pragma once
// An RGBA colour, 0-255 per channel.

#include <cstdint>

#include "object/Color3B.h"

namespace eng {

// Declared only, because Color4F.h includes this header and needs Color4B complete.
struct Color4F;

struct Color4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color4B(const Color3B& c, uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    // Explicit because clamping and rounding lose information.
    explicit Color4B(const Color4F& c);

    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
    constexpr Color3B rgb() const { return Color3B(r, g, b); }

    static const Color4B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY, MAGENTA;
};

}  // namespace eng
