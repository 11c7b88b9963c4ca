/*
 * Wraps an interval action in a sine wave whose swing grows as t nears 1; clone and reverse carry
 * the period along in m_rate.
 */
#include "core/EaseElasticIn.h"

#include <cmath>

#include "core/ActionCreate.h"
#include "core/EaseElasticOut.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    auto* ease = new EaseElasticIn();
    ease->m_rate = period;
    return detail::createdOrNull(ease, ease->initInner(action), "EaseElasticIn::create: null action");
}

EaseElasticIn* EaseElasticIn::clone() const { return create(m_inner->clone(), m_rate); }

ActionEase* EaseElasticIn::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseElasticOut::create(r, m_rate) : nullptr;
}

float EaseElasticIn::ease(float t) const {
    const float period = m_rate;
    // A quarter-period shift puts the sine at -1 when t = 1, so the curve ends on 1. The period is
    // a divisor and must not be 0.
    const float s = period / 4.0f;
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kPi * 2.0f / period);
}

}  // namespace eng
