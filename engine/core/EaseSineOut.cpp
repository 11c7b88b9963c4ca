/*
 * Wraps an interval action in a quarter sine wave; reverse returns null when the inner action
 * yields no reverse.
 */
#include "core/EaseSineOut.h"

#include <cmath>

#include "core/ActionCreate.h"
#include "core/EaseSineIn.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* ease = new EaseSineOut();
    return detail::createdOrNull(ease, ease->initInner(action), "EaseSineOut::create: null action");
}

EaseSineOut* EaseSineOut::clone() const { return create(m_inner->clone()); }

ActionEase* EaseSineOut::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? EaseSineIn::create(r) : nullptr;
}

// The angle runs from 0 to a quarter turn: t = 0.5 gives sin(45 degrees), about 0.707.
float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2.0f); }

}  // namespace eng
