/*
 * Slides a node to a fixed position from wherever it stands when the action starts, so a clone
 * carries the end point and not a distance.
 */
#include "core/MoveTo.h"

#include "core/ActionCreate.h"
#include "core/Node.h"

namespace eng {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->m_end = position;
    return detail::withDuration(action, duration);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_end - m_start;
}

void MoveTo::update(float t) {
    if (m_target) {
        // The interpolated value can miss m_end by rounding, so t = 1 uses it directly.
        m_target->setPosition(t == 1.0f ? m_end : m_start + (m_end - m_start) * t);
    }
}

MoveTo* MoveTo::clone() const { return create(getDuration(), m_end); }
ActionInterval* MoveTo::reverse() const { return nullptr; }

}  // namespace eng
