/*
 * Drives an inner action through update rather than step: the outer action keeps the time, and the
 * inner one receives the reshaped progress. initInner must succeed before the action is started.
 */
#include "core/ActionEase.h"

namespace eng {

ActionEase::~ActionEase() = default;

bool ActionEase::initInner(ActionInterval* action) {
    if (!action) {
        return false;
    }
    m_inner.reset(action);
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    // A null target means the inner action was stopped already, so it is not stopped twice.
    if (m_inner->getTarget()) {
        m_inner->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (t >= 1.0f) {
        m_inner->update(1.0f);
    } else if (t <= 0.0f) {
        m_inner->update(0.0f);
    } else {
        m_inner->update(ease(t));
    }
}

}  // namespace eng
