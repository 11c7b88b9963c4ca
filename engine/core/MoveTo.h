#pragma once
// Moves its target to a position, ending exactly there. No reverse.

#include "core/MoveBy.h"

namespace eng {

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    ActionInterval* reverse() const override;

private:
    MoveTo() = default;
    Vec2 m_end;
};

}  // namespace eng
