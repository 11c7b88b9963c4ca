/*
 * Float arithmetic on a pair of sides: each operator works side by side and returns a new Size, so
 * setSize is the only method that changes one. Conversions to and from Vec2 must be written out.
 */
#pragma once
// A width and height in points.

#include "object/Vec2.h"

namespace eng {

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    explicit constexpr Size(const Vec2& v) : width(v.x), height(v.y) {}

    void setSize(float w, float h) {
        width = w;
        height = h;
    }

    constexpr Size operator+(const Size& o) const { return Size(width + o.width, height + o.height); }
    constexpr Size operator-(const Size& o) const { return Size(width - o.width, height - o.height); }
    constexpr Size operator*(float s) const { return Size(width * s, height * s); }
    constexpr Size operator/(float s) const { return Size(width / s, height / s); }
    // Exact comparison: sizes that differ only by rounding are unequal.
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    explicit constexpr operator Vec2() const { return Vec2(width, height); }

    // Only declared here, since Size is still incomplete at this point.
    static const Size ZERO;
};

}  // namespace eng
