#pragma once
// An elastic wind-up before the end; the rate is the period of the
// oscillation. Reversed, an EaseElasticOut of the same period.

#include "core/EaseRateAction.h"

namespace eng {

class EaseElasticIn : public EaseRateAction {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

private:
    EaseElasticIn() = default;
};

}  // namespace eng
