#pragma once
// EaseIn on the first half, its mirror on the second; its own mirror.

#include "core/EaseRateAction.h"

namespace eng {

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate = 2.0f);
    EaseInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

private:
    EaseInOut() = default;
};

}  // namespace eng
