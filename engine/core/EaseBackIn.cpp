/*
 * Wraps an interval action in a cubic time curve; clone and reverse rebuild the wrapper around the
 * inner action's own clone or reverse.
 */
#include "core/EaseBackIn.h"

#include "core/ActionCreate.h"
#include "core/EaseBackOut.h"

namespace eng {

namespace {

// How far the back eases overshoot.
constexpr float kBackOvershoot = 1.70158f;

}  // namespace

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    auto* ease = new EaseBackIn();
    return detail::createdOrNull(ease, ease->initInner(action), "EaseBackIn::create: null action");
}

EaseBackIn* EaseBackIn::clone() const { return create(m_inner->clone()); }

ActionEase* EaseBackIn::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseBackOut::create(r) : nullptr;
}

// Negative until t is about 0.63: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
float EaseBackIn::ease(float t) const { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }

}  // namespace eng
