#pragma once
// Moves its target by a distance; the reverse moves it back.

#include "core/ActionInterval.h"
#include "object/Vec2.h"

namespace eng {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    ActionInterval* reverse() const override;

protected:
    MoveBy() = default;
    Vec2 m_delta;
    Vec2 m_start;
};

}  // namespace eng
