/*
 * Wraps an interval action in a quarter cosine wave; reverse returns null when the inner action
 * yields no reverse.
 */
#include "core/EaseSineIn.h"

#include <cmath>

#include "core/ActionCreate.h"
#include "core/EaseSineOut.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* ease = new EaseSineIn();
    return detail::createdOrNull(ease, ease->initInner(action), "EaseSineIn::create: null action");
}

EaseSineIn* EaseSineIn::clone() const { return create(m_inner->clone()); }

ActionEase* EaseSineIn::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseSineOut::create(r) : nullptr;
}

// The angle runs from 0 to a quarter turn: t = 0.5 gives 1 - cos(45 degrees), about 0.293.
float EaseSineIn::ease(float t) const { return 1.0f - std::cos(t * kPi / 2.0f); }

}  // namespace eng
