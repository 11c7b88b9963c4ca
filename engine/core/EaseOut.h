#pragma once
// t to the power of 1 / rate; reversed, an EaseIn of the same rate.

#include "core/EaseRateAction.h"

namespace eng {

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate = 2.0f);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

private:
    EaseOut() = default;
};

}  // namespace eng
