/*
 * Moves a node along one or more parabolic arcs by adding a rise and fall to straight-line travel.
 * The start position is captured when the action starts, and each update works from it afresh, so
 * rounding does not build up.
 */
#include "core/JumpBy.h"

#include <cmath>

#include "core/ActionCreate.h"
#include "core/Node.h"

namespace eng {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->m_delta = delta;
    action->m_height = height;
    action->m_jumps = jumps < 1 ? 1 : jumps;
    return detail::withDuration(action, duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target) {
        return;
    }
    if (t == 1.0f) {
        m_target->setPosition(m_start + m_delta);
        return;
    }
    const float frac = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
    // 4f(1-f) is 0 at both ends of an arc and 1 in its middle: with 2 jumps and t = 0.25, frac is
    // 0.5 and the node is a full m_height above the straight line.
    const float y = m_height * 4.0f * frac * (1.0f - frac) + m_delta.y * t;
    m_target->setPosition(m_start + Vec2(m_delta.x * t, y));
}

JumpBy* JumpBy::clone() const { return create(getDuration(), m_delta, m_height, m_jumps); }
ActionInterval* JumpBy::reverse() const { return create(getDuration(), -m_delta, m_height, m_jumps); }

}  // namespace eng
