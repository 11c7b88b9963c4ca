/*
 * Builds, combines and inverts 2D affine transforms and applies them to points, sizes and
 * rectangles; each function returns a new value and leaves its arguments alone. Translate, Scale
 * and Rotate put their step in front of the given transform, so a point meets the new step first
 * and t afterwards. Concat follows its argument order instead.
 */
#include "object/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace eng {

const AffineTransform AffineTransform::IDENTITY{};

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return AffineTransform{a, b, c, d, tx, ty};
}

Vec2 PointApplyAffineTransform(const Vec2& p, const AffineTransform& t) {
    return Vec2(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

// Leaves out tx and ty, since a size has no position. Sides can turn negative: a quarter turn (a
// 0, b 1, c -1, d 0) makes 10 x 4 into -4 x 10.
Size SizeApplyAffineTransform(const Size& s, const AffineTransform& t) {
    return Size(t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height);
}

Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t) {
    const float l = rect.getMinX(), r = rect.getMaxX(), bo = rect.getMinY(), to = rect.getMaxY();
    // All four corners are needed: under rotation or mirroring the smallest x or y may come from a
    // different one each time.
    const Vec2 corners[4] = {PointApplyAffineTransform(Vec2(l, bo), t), PointApplyAffineTransform(Vec2(r, bo), t),
                             PointApplyAffineTransform(Vec2(l, to), t), PointApplyAffineTransform(Vec2(r, to), t)};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty) {
    // The offset passes through t's linear part before it is added: with a = 2, moving by 5 raises
    // tx by 10.
    return AffineTransform{t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty};
}

AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy) {
    return AffineTransform{t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty};
}

AffineTransform AffineTransformRotate(const AffineTransform& t, float anAngle) {
    const float s = std::sin(anAngle), c = std::cos(anAngle);
    return AffineTransform{t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx, t.ty};
}

AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    return AffineTransform{t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
                           t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
                           t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

// Exact comparison without tolerance, so results reached by different arithmetic may differ in the
// last bit.
bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2) {
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

AffineTransform AffineTransformInvert(const AffineTransform& t) {
    const float det = t.a * t.d - t.b * t.c;
    if (det == 0.0f) {
        return AffineTransform::IDENTITY;
    }
    const float inv = 1.0f / det;
    // The new translation is the old one negated and sent through the inverted linear part: scale
    // 2 with tx 10 gives scale 0.5 and tx -5.
    return AffineTransform{
        inv * t.d, -inv * t.b, -inv * t.c, inv * t.a, inv * (t.c * t.ty - t.d * t.tx), inv * (t.b * t.tx - t.a * t.ty)};
}

}  // namespace eng
