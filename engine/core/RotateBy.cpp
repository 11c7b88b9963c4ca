/*
 * Adds a share of m_delta to the rotation found at the start, on both skew axes.
 */
#include "core/RotateBy.h"

#include "core/ActionCreate.h"
#include "core/Node.h"

namespace eng {

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* action = new RotateBy();
    action->m_delta = deltaAngle;
    return detail::withDuration(action, duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getRotationSkewX();
    m_startY = target->getRotationSkewY();
}

// Computed from the start values each time, so rounding does not build up: start 10, delta 90 and
// t = 0.5 give 55. Separate starts keep a difference between the axes.
void RotateBy::update(float t) {
    if (m_target) {
        m_target->setRotationSkewX(m_startX + m_delta * t);
        m_target->setRotationSkewY(m_startY + m_delta * t);
    }
}

RotateBy* RotateBy::clone() const { return create(getDuration(), m_delta); }
ActionInterval* RotateBy::reverse() const { return create(getDuration(), -m_delta); }

}  // namespace eng
