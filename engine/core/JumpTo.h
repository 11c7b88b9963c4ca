#pragma once
// A parabolic jump to a position, ending exactly there. No reverse.

#include "core/JumpBy.h"

namespace eng {

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpTo* clone() const override;
    ActionInterval* reverse() const override;

private:
    JumpTo() = default;
    Vec2 m_end;
};

}  // namespace eng
