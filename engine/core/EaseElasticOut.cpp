/*
 * Wraps an interval action in a sine wave that dies away around 1; clone and reverse carry the
 * period along in m_rate.
 */
#include "core/EaseElasticOut.h"

#include <cmath>

#include "core/ActionCreate.h"
#include "core/EaseElasticIn.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* ease = new EaseElasticOut();
    ease->m_rate = period;
    return detail::createdOrNull(ease, ease->initInner(action), "EaseElasticOut::create: null action");
}

EaseElasticOut* EaseElasticOut::clone() const { return create(m_inner->clone(), m_rate); }

ActionEase* EaseElasticOut::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseElasticIn::create(r, m_rate) : nullptr;
}

float EaseElasticOut::ease(float t) const {
    const float period = m_rate;
    // A quarter-period shift puts the sine at -1 when t = 0, so the curve starts at -1 + 1 = 0.
    // The period is a divisor and must not be 0.
    const float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kPi * 2.0f / period) + 1.0f;
}

}  // namespace eng
