/*
 * Checks rects, 2D affine transforms and 4x4 matrices against results worked out by hand, and
 * against each other where two routes must agree. Computed floats are mostly compared within a
 * small tolerance, because rotations and inverses do not come out exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "object/AffineTransform.h"
#include "object/Mat4.h"
#include "object/Rect.h"

namespace eng {
namespace {

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-4f);
    EXPECT_NEAR(r.origin.y, y, 1e-4f);
    EXPECT_NEAR(r.size.width, w, 1e-4f);
    EXPECT_NEAR(r.size.height, h, 1e-4f);
}

// The rect spans x 10 to 110 and y 20 to 70, and the far corner (110, 70) still counts as inside.
TEST(GeometryTest, RectContainsPointIncludesEdges) {
    const Rect r(10, 20, 100, 50);
    const struct {
        Vec2 p;
        bool inside;
    } cases[] = {{{10, 20}, true},    {{110, 70}, true},    {{60, 45}, true},
                 {{9.9f, 45}, false}, {{60, 70.1f}, false}, {{111, 20}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
}

TEST(GeometryTest, RectIntersection) {
    const Rect a(0, 0, 100, 100);
    // Touching edges count as an intersection: the rect at x 100 shares a line with a, and the
    // overlap has width 0. The one at y -10 with height 5 ends at -5, short of a, and gives
    // Rect::ZERO.
    const struct {
        Rect b;
        bool intersects;
        Rect overlap;
    } cases[] = {
        {Rect(50, 50, 100, 100), true, Rect(50, 50, 50, 50)},
        {Rect(100, 0, 10, 10), true, Rect(100, 0, 0, 10)},
        {Rect(101, 0, 10, 10), false, Rect::ZERO},
        {Rect(20, 30, 10, 10), true, Rect(20, 30, 10, 10)},
        {Rect(-10, -10, 200, 5), false, Rect::ZERO},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(a.intersectsRect(c.b), c.intersects);
        expectRect(a.intersection(c.b), c.overlap.origin.x, c.overlap.origin.y, c.overlap.size.width,
                   c.overlap.size.height);
    }
    // The union runs from x 0 to 160 and from y -20 to 100.
    expectRect(a.unionWithRect(Rect(150, -20, 10, 10)), 0, -20, 160, 120);
}

TEST(GeometryTest, RectApplyAffineTransformGivesTheBoxAroundTheCorners) {
    const Rect r(0, 0, 20, 10);
    // Corner (20, 10) goes to (2*20+5, 3*10+7) = (45, 37), so the box from (5, 7) is 40 by 30.
    expectRect(RectApplyAffineTransform(r, AffineTransformMake(2, 0, 0, 3, 5, 7)), 5, 7, 40, 30);
    // 90 degrees counter-clockwise: (x, y) -> (-y, x)
    expectRect(RectApplyAffineTransform(r, AffineTransformRotate(AffineTransform::IDENTITY, float(M_PI / 2))), -10, 0,
               10, 20);
    // A mirror keeps the box positive.
    expectRect(RectApplyAffineTransform(r, AffineTransformMake(-1, 0, 0, 1, 0, 0)), -20, 0, 20, 10);
}

TEST(GeometryTest, AffineConcatAppliesTheFirstTransformFirst) {
    const AffineTransform scale = AffineTransformMake(2, 0, 0, 2, 0, 0);
    const AffineTransform move = AffineTransformMake(1, 0, 0, 1, 10, 0);
    // (1, 1) is scaled to (2, 2) and then moved to (12, 2). In the other order x would be 2*(1+10)
    // = 22.
    const Vec2 p = PointApplyAffineTransform(Vec2(1, 1), AffineTransformConcat(scale, move));
    EXPECT_FLOAT_EQ(p.x, 12.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    // The determinant is 2*3 - 1*(-1) = 7, so an inverse exists.
    const AffineTransform t = AffineTransformMake(2, 1, -1, 3, 4, 5);
    const Vec2 back = PointApplyAffineTransform(PointApplyAffineTransform(Vec2(3, -2), t), AffineTransformInvert(t));
    EXPECT_NEAR(back.x, 3.0f, 1e-5f);
    EXPECT_NEAR(back.y, -2.0f, 1e-5f);
}

TEST(GeometryTest, Mat4ProductInverseAndAffineRoundTrip) {
    const Mat4 m = Mat4::createTranslation(30, -5) * Mat4::createRotationZ(0.7f) * Mat4::createScale(2, -3);
    const Vec2 p(4, 9);
    const Vec2 q = m.transformPoint(p);
    const Vec2 r = m.getInversed().transformPoint(q);
    EXPECT_NEAR(r.x, p.x, 1e-4f);
    EXPECT_NEAR(r.y, p.y, 1e-4f);
    const Mat4 product = m * m.getInversed();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(product.m[i], Mat4::IDENTITY.m[i], 1e-5f) << i;
    }
    const Vec2 viaAffine = PointApplyAffineTransform(p, m.toAffine());
    EXPECT_NEAR(viaAffine.x, q.x, 1e-4f);
    EXPECT_NEAR(viaAffine.y, q.y, 1e-4f);
    // m leaves z alone, so the six numbers of the affine form hold all of it and nothing is lost
    // on the way back.
    EXPECT_EQ(Mat4::fromAffine(m.toAffine()), m);
    const Vec2 t = Mat4::createTranslation(1, 2).transformPoint(Vec2(0, 0));
    EXPECT_EQ(t, Vec2(1, 2));
}

}  // namespace
}  // namespace eng
