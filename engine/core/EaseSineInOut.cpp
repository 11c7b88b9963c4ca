/*
 * Wraps an interval action in a half cosine wave; reverse keeps this curve and reverses just the
 * inner action.
 */
#include "core/EaseSineInOut.h"

#include <cmath>

#include "core/ActionCreate.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    auto* ease = new EaseSineInOut();
    return detail::createdOrNull(ease, ease->initInner(action), "EaseSineInOut::create: null action");
}

EaseSineInOut* EaseSineInOut::clone() const { return create(m_inner->clone()); }

ActionEase* EaseSineInOut::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseSineInOut::create(r) : nullptr;
}

// Cosine falls from 1 to -1, scaled here to 0..1: t = 0.25 gives about 0.146, t = 0.5 gives 0.5.
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1.0f); }

}  // namespace eng
