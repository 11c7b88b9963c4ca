/*
 * Turns the relative jump into one that lands on a fixed position, by working out the distance
 * from wherever the node is when the action starts.
 */
#include "core/JumpTo.h"

#include "core/ActionCreate.h"
#include "core/Node.h"

namespace eng {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    action->m_end = position;
    action->m_height = height;
    action->m_jumps = jumps < 1 ? 1 : jumps;
    return detail::withDuration(action, duration);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Has to follow the base call, which sets m_start.
    m_delta = m_end - m_start;
}

void JumpTo::update(float t) {
    // Adding a difference back to m_start can miss m_end by a rounding error, so the last step
    // sets m_end itself.
    if (m_target && t == 1.0f) {
        m_target->setPosition(m_end);
        return;
    }
    JumpBy::update(t);
}

JumpTo* JumpTo::clone() const { return create(getDuration(), m_end, m_height, m_jumps); }
ActionInterval* JumpTo::reverse() const { return nullptr; }

}  // namespace eng
