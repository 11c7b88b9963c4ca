/*
 * Calls update(1) on the first step after each start; the done flag, set beforehand, makes later
 * or nested steps do nothing.
 */
#include "core/ActionInstant.h"

namespace eng {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float /*dt*/) {
    if (m_done) {
        return;
    }
    m_done = true;
    update(1.0f);
}

}  // namespace eng
