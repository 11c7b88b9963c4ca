/*
 * Interpolates a node's opacity from the value it has when the action starts to the one given at
 * creation.
 */
#include "core/FadeTo.h"

#include <cmath>

#include "core/ActionCreate.h"
#include "core/Node.h"

namespace eng {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->m_to = opacity;
    return detail::withDuration(action, duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) {
        return;
    }
    if (t == 1.0f) {
        m_target->setOpacity(m_to);
        return;
    }
    const float from = static_cast<float>(m_from);
    const float value = from + (static_cast<float>(m_to) - from) * t;
    // Clamping comes before the cast because a t outside 0 to 1 can leave the uint8_t range: from
    // 0 to 255 at t = 1.1 gives 280.5, stored as 255.
    m_target->setOpacity(static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, value)))));
}

FadeTo* FadeTo::clone() const { return create(getDuration(), m_to); }
ActionInterval* FadeTo::reverse() const { return nullptr; }

}  // namespace eng
