/*
 * Wraps an interval action in a power curve, passing the rate on to clones and to the reversed
 * ease.
 */
#include "core/EaseIn.h"

#include <cmath>

#include "core/ActionCreate.h"
#include "core/EaseOut.h"

namespace eng {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* ease = new EaseIn();
    ease->m_rate = rate;
    return detail::createdOrNull(ease, ease->initInner(action), "EaseIn::create: null action");
}

EaseIn* EaseIn::clone() const { return create(m_inner->clone(), m_rate); }

ActionEase* EaseIn::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseOut::create(r, m_rate) : nullptr;
}

// With rate 2, t = 0.5 gives 0.25; a rate of 1 leaves t unchanged.
float EaseIn::ease(float t) const { return std::pow(t, m_rate); }

}  // namespace eng
