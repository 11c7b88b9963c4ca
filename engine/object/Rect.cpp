/*
 * Tests and combines rectangles through their minimum and maximum edges, which assumes that width
 * and height are not negative.
 */
#include "object/Rect.h"

#include <algorithm>

namespace eng {

const Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& o) const {
    // Two rectangles are apart only if one ends before the other begins on some axis; this negates
    // that test.
    return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() || o.getMaxY() < getMinY());
}

Rect Rect::intersection(const Rect& o) const {
    float minX = std::max(getMinX(), o.getMinX());
    float minY = std::max(getMinY(), o.getMinY());
    float maxX = std::min(getMaxX(), o.getMaxX());
    float maxY = std::min(getMaxY(), o.getMaxY());
    // Strict, so touching rectangles give a flat result: x ranges 0-10 and 10-20 yield x 10 with
    // width 0.
    if (maxX < minX || maxY < minY) {
        return Rect::ZERO;
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// An empty rectangle still counts through its origin: ZERO joined with (5, 5, 1, 1) gives (0, 0,
// 6, 6).
Rect Rect::unionWithRect(const Rect& o) const {
    float minX = std::min(getMinX(), o.getMinX());
    float minY = std::min(getMinY(), o.getMinY());
    float maxX = std::max(getMaxX(), o.getMaxX());
    float maxY = std::max(getMaxY(), o.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace eng
