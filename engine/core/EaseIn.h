#pragma once
// t to the power of the rate; reversed, an EaseOut of the same rate.

#include "core/EaseRateAction.h"

namespace eng {

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate = 2.0f);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

private:
    EaseIn() = default;
};

}  // namespace eng
