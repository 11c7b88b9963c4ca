#pragma once
// Turns its target to an angle in degrees, ending exactly there. No
// reverse.

#include "core/ActionInterval.h"

namespace eng {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    ActionInterval* reverse() const override;

private:
    RotateTo() = default;
    float m_end = 0.0f;
    float m_start = 0.0f;
};

}  // namespace eng
