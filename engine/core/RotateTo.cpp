/*
 * Interpolates from the rotation read at the start to a fixed end angle.
 */
#include "core/RotateTo.h"

#include "core/ActionCreate.h"
#include "core/Node.h"

namespace eng {

RotateTo* RotateTo::create(float duration, float angle) {
    auto* action = new RotateTo();
    action->m_end = angle;
    return detail::withDuration(action, duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateTo::update(float t) {
    if (m_target) {
        // At t = 1 the end is set directly, as the formula could miss it by rounding. The path is
        // plain linear: 350 to 10 turns back through 180, not the short way.
        m_target->setRotation(t == 1.0f ? m_end : m_start + (m_end - m_start) * t);
    }
}

RotateTo* RotateTo::clone() const { return create(getDuration(), m_end); }
ActionInterval* RotateTo::reverse() const { return nullptr; }

}  // namespace eng
