/*
 * Wraps an interval action in two joined power curves, passing the rate on to clones and reverses.
 */
#include "core/EaseInOut.h"

#include <cmath>

#include "core/ActionCreate.h"

namespace eng {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseInOut();
    ease->m_rate = rate;
    return detail::createdOrNull(ease, ease->initInner(action), "EaseInOut::create: null action");
}

EaseInOut* EaseInOut::clone() const { return create(m_inner->clone(), m_rate); }

ActionEase* EaseInOut::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseInOut::create(r, m_rate) : nullptr;
}

float EaseInOut::ease(float t) const {
    t *= 2.0f;
    if (t < 1.0f) {
        return 0.5f * std::pow(t, m_rate);
    }
    // Both halves meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return 1.0f - 0.5f * std::pow(2.0f - t, m_rate);
}

}  // namespace eng
