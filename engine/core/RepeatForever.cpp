/*
 * Drives an inner action directly through step() and starts it again each time it is done. The
 * inner action keeps its own elapsed time, so progress within a run lives there.
 */
#include "core/RepeatForever.h"

#include "base/Log.h"
#include "core/Node.h"

namespace eng {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        ENG_LOG_ERROR("RepeatForever::create: null action");
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    repeat->m_inner.reset(action);
    // The duration reported is that of a single run.
    repeat->initWithDuration(action->getDuration());
    repeat->autorelease();
    return repeat;
}

RepeatForever::~RepeatForever() = default;

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (m_inner->getTarget()) {
        m_inner->stop();
    }
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!m_target) {
        return;
    }
    m_inner->step(dt);
    // The step may have stopped this action; without a target there must be no restart.
    if (m_target && m_inner->isDone()) {
        // The time past the end carries into the next run.
        const float over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // A run of 1.0 that reached 1.1 starts the next one with 0.1. There is at most one restart
        // per call, so an action of zero duration cannot loop here endlessly.
        if (over > 0.0f && m_inner->getDuration() > 0.0f) {
            m_inner->step(over);
        }
    }
}

RepeatForever* RepeatForever::clone() const { return create(m_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = m_inner->reverse();
    // Null when the inner action has no reverse.
    return r ? create(r) : nullptr;
}

}  // namespace eng
