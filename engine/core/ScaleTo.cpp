/*
 * Interpolates each axis from the scale read at the start to the stored end. The start and end
 * fields are shared with ScaleBy, which replaces the end after the start is read.
 */
#include "core/ScaleTo.h"

#include "core/ActionCreate.h"
#include "core/Node.h"

namespace eng {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->m_endX = scaleX;
    action->m_endY = scaleY;
    return detail::withDuration(action, duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) {
        return;
    }
    // Sets the end values directly, since the interpolation may be off by a rounding error.
    if (t == 1.0f) {
        m_target->setScale(m_endX, m_endY);
    } else {
        m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
    }
}

ScaleTo* ScaleTo::clone() const { return create(getDuration(), m_endX, m_endY); }
// The end scale alone does not tell which scale to return to.
ActionInterval* ScaleTo::reverse() const { return nullptr; }

}  // namespace eng
