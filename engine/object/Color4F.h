/*
 * A float colour value that starts as transparent black. Byte channels are divided by 255, so 255
 * becomes exactly 1; floats passed in are stored without clamping.
 */
#pragma once
// An RGBA colour, 0-1 per channel.

#include "object/Color3B.h"
#include "object/Color4B.h"

namespace eng {

struct Color4F {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    explicit constexpr Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr Color4F(const Color3B& c, float alpha) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(alpha) {}

    // Exact comparison: Color4B::ORANGE converted has green 127 / 255, about 0.498, and so differs
    // from Color4F::ORANGE with 0.5.
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }

    static const Color4F WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY, MAGENTA;
};

}  // namespace eng
