#pragma once
// Scales its target to a scale (or one per axis), ending exactly there.
// No reverse.

#include "core/ActionInterval.h"

namespace eng {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    ActionInterval* reverse() const override;

protected:
    ScaleTo() = default;
    float m_endX = 1.0f, m_endY = 1.0f;
    float m_startX = 1.0f, m_startY = 1.0f;
};

}  // namespace eng
