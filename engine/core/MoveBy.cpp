/*
 * Slides a node by a fixed distance, measured from its position when the action starts.
 */
#include "core/MoveBy.h"

#include "core/ActionCreate.h"
#include "core/Node.h"

namespace eng {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->m_delta = delta;
    return detail::withDuration(action, duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t) {
    if (m_target) {
        // Set from the start, not added to the current position: with delta (100, 0), t = 0.25
        // gives 25 to the right of m_start, whatever moved the node in between.
        m_target->setPosition(m_start + m_delta * t);
    }
}

MoveBy* MoveBy::clone() const { return create(getDuration(), m_delta); }
ActionInterval* MoveBy::reverse() const { return create(getDuration(), -m_delta); }

}  // namespace eng
