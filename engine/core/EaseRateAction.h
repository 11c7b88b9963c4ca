#pragma once
// The base of the eases with a parameter (a rate or a period). Those eases,
// each in its own header, are included at the end.

#include "core/ActionEase.h"

namespace eng {

class EaseRateAction : public ActionEase {
public:
    float getRate() const { return m_rate; }

protected:
    EaseRateAction() = default;
    float m_rate = 2.0f;
};

}  // namespace eng

#include "core/EaseElasticIn.h"
#include "core/EaseElasticOut.h"
#include "core/EaseIn.h"
#include "core/EaseInOut.h"
#include "core/EaseOut.h"
