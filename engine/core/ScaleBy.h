#pragma once
// Multiplies its target's scale; the reverse divides it again.

#include "core/ScaleTo.h"

namespace eng {

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ActionInterval* reverse() const override;

private:
    ScaleBy() = default;
    float m_factorX = 1.0f, m_factorY = 1.0f;
};

}  // namespace eng
