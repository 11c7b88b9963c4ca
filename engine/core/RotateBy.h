#pragma once
// Turns its target by an angle in degrees, clockwise positive; the
// reverse turns it back.

#include "core/ActionInterval.h"

namespace eng {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    ActionInterval* reverse() const override;

private:
    RotateBy() = default;
    float m_delta = 0.0f;
    float m_startX = 0.0f, m_startY = 0.0f;
};

}  // namespace eng
