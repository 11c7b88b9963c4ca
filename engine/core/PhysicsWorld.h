#pragma once
// A placeholder for a scene's physics world: it stores its settings and
// simulates nothing.

#include "object/Ref.h"
#include "object/Vec2.h"

namespace eng {

class PhysicsWorld : public Ref {
public:
    static PhysicsWorld* create();

    void setGravity(const Vec2& gravity) { m_gravity = gravity; }
    const Vec2& getGravity() const { return m_gravity; }
    void setDebugDrawMask(int mask) { m_debugDrawMask = mask; }
    int getDebugDrawMask() const { return m_debugDrawMask; }

private:
    PhysicsWorld() = default;

    Vec2 m_gravity{0.0f, -98.0f};
    int m_debugDrawMask = 0;
};

}  // namespace eng
