/*
 * Maps one overall progress value onto several runs of an inner action. update() finishes each run
 * that the progress has passed, restarts the inner action for the next and gives it the remaining
 * fraction; m_completed counts finished runs between calls.
 */
#include "core/Repeat.h"

#include <algorithm>

#include "base/Log.h"
#include "core/Node.h"

namespace eng {

namespace {

// See Action: a whole number of frames reaches its duration.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        ENG_LOG_ERROR("Repeat::create: null action");
        return nullptr;
    }
    auto* repeat = new Repeat();
    repeat->m_inner.reset(action);
    repeat->m_times = times;
    // Four runs of a 0.5 second action last 2 seconds.
    repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
    repeat->autorelease();
    return repeat;
}

Repeat::~Repeat() = default;

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    if (m_times > 0) {
        m_inner->startWithTarget(target);
    }
}

void Repeat::stop() {
    // After the last run update() has already stopped the inner action, so it is not stopped
    // twice.
    if (m_completed < m_times && m_inner->getTarget()) {
        m_inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    // Progress in runs of the child: 2.5 is half-way through the third.
    const double runs = t >= 1.0f ? static_cast<double>(m_times) : static_cast<double>(t) * m_times;
    // With 3 runs and t = 0.5, runs is 1.5: the first run gets its final update(1) and is stopped,
    // then the second starts and is set to 0.5. A large jump still plays the end of every run it
    // skips.
    while (m_target && m_completed < m_times && runs + kTimeEpsilon >= m_completed + 1.0) {
        m_inner->update(1.0f);
        // The inner update may have stopped this action, which leaves nothing to restart.
        if (!m_target) {
            return;
        }
        m_inner->stop();
        ++m_completed;
        if (m_completed < m_times) {
            m_inner->startWithTarget(m_target);
        }
    }
    if (m_target && m_completed < m_times) {
        // The epsilon can end a run slightly early, making the difference negative, hence the
        // clamp to 0.
        m_inner->update(static_cast<float>(std::max(0.0, runs - m_completed)));
    }
}

// The inner action is cloned too, because it holds the state of the current run.
Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = m_inner->reverse();
    // An inner action without a reverse, such as RotateTo, gives null here.
    return r ? create(r, m_times) : nullptr;
}

}  // namespace eng
