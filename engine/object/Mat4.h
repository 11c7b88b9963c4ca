#pragma once
// A 4x4 matrix, column-major (m[col * 4 + row]), for node transforms and
// the matrix stack of custom drawing. Points are column vectors: the
// product A * B applies B first.

#include "object/AffineTransform.h"
#include "object/Rect.h"
#include "object/Vec2.h"

namespace eng {

struct Mat4 {
    float m[16];

    Mat4();  // identity

    static const Mat4 IDENTITY;

    static Mat4 createTranslation(float x, float y, float z = 0.0f);
    static Mat4 createScale(float sx, float sy, float sz = 1.0f);
    // Rotation about z by angle radians, counter-clockwise.
    static Mat4 createRotationZ(float angle);
    static Mat4 fromAffine(const AffineTransform& t);

    Mat4 operator*(const Mat4& o) const;
    Mat4& operator*=(const Mat4& o) { return *this = *this * o; }
    bool operator==(const Mat4& o) const;
    bool operator!=(const Mat4& o) const { return !(*this == o); }

    void setIdentity();
    bool isIdentity() const;
    // The inverse; a singular matrix gives the identity.
    Mat4 getInversed() const;
    // The 2D part (x, y and the translation).
    AffineTransform toAffine() const;

    // Transforms (x, y, 0, 1) and returns x, y.
    Vec2 transformPoint(const Vec2& p) const;
    // The axis-aligned box around the transformed rectangle.
    Rect transformRect(const Rect& r) const;
};

}  // namespace eng
