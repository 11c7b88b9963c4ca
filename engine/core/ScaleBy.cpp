/*
 * Reuses ScaleTo's interpolation and works out the end scale only once the target is known.
 */
#include "core/ScaleBy.h"

#include "core/ActionCreate.h"
#include "core/Node.h"

namespace eng {

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->m_factorX = scaleX;
    action->m_factorY = scaleY;
    return detail::withDuration(action, duration);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scale that the base call has just read: 2 with a factor of 1.5 ends at 3.
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

ScaleBy* ScaleBy::clone() const { return create(getDuration(), m_factorX, m_factorY); }

ActionInterval* ScaleBy::reverse() const {
    // A zero factor has no inverse, so there is no reverse; a factor of 2 gives 0.5.
    if (m_factorX == 0.0f || m_factorY == 0.0f) {
        return nullptr;
    }
    return create(getDuration(), 1.0f / m_factorX, 1.0f / m_factorY);
}

}  // namespace eng
