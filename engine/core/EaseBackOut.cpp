/*
 * Wraps an interval action in a cubic time curve that passes 1 before it ends there; a null inner
 * reverse makes reverse return null.
 */
#include "core/EaseBackOut.h"

#include "core/ActionCreate.h"
#include "core/EaseBackIn.h"

namespace eng {

namespace {

// How far the back eases overshoot.
constexpr float kBackOvershoot = 1.70158f;

}  // namespace

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* ease = new EaseBackOut();
    return detail::createdOrNull(ease, ease->initInner(action), "EaseBackOut::create: null action");
}

EaseBackOut* EaseBackOut::clone() const { return create(m_inner->clone()); }

ActionEase* EaseBackOut::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseBackIn::create(r) : nullptr;
}

float EaseBackOut::ease(float t) const {
    // Shifting t to -1..0 makes the end exact: t = 1 gives 0 + 1, while t = 0.5 gives about 1.088.
    t -= 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

}  // namespace eng
