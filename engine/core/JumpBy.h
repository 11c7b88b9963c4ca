#pragma once
// A parabolic jump by a distance: `jumps` arcs of `height` on the way.

#include "core/ActionInterval.h"
#include "object/Vec2.h"

namespace eng {

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    ActionInterval* reverse() const override;

protected:
    JumpBy() = default;
    Vec2 m_delta;
    Vec2 m_start;
    float m_height = 0.0f;
    int m_jumps = 1;
};

}  // namespace eng
