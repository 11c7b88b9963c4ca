#pragma once
// An elastic overshoot that settles on the end; the rate is the period of
// the oscillation. Reversed, an EaseElasticIn of the same period.

#include "core/EaseRateAction.h"

namespace eng {

class EaseElasticOut : public EaseRateAction {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

private:
    EaseElasticOut() = default;
};

}  // namespace eng
