/*
 * Wraps an interval action in a root curve, passing the rate on to clones and to the reversed
 * ease.
 */
#include "core/EaseOut.h"

#include <cmath>

#include "core/ActionCreate.h"
#include "core/EaseIn.h"

namespace eng {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseOut();
    ease->m_rate = rate;
    return detail::createdOrNull(ease, ease->initInner(action), "EaseOut::create: null action");
}

EaseOut* EaseOut::clone() const { return create(m_inner->clone(), m_rate); }

ActionEase* EaseOut::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseIn::create(r, m_rate) : nullptr;
}

// Undoes EaseIn's curve: with rate 2, 0.25 gives 0.5. The rate must not be 0.
float EaseOut::ease(float t) const { return std::pow(t, 1.0f / m_rate); }

}  // namespace eng
