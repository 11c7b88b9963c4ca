/*
 * Adds up frame times since the start and turns them into progress for update; starting again
 * resets the clock, so an action can be replayed.
 */
#include "core/ActionInterval.h"

#include <algorithm>

namespace eng {

namespace {

// See Scheduler: a whole number of frames reaches its duration.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

bool ActionInterval::initWithDuration(float duration) {
    m_duration = std::max(0.0f, duration);
    m_elapsed = 0.0;
    m_done = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
    m_done = false;
}

void ActionInterval::step(float dt) {
    if (m_done) {
        return;
    }
    m_elapsed += static_cast<double>(dt);
    const double duration = static_cast<double>(m_duration);
    // A zero duration with a dt of 0 counts as reached, so the division below is not evaluated for
    // it.
    const bool reached = m_elapsed + kTimeEpsilon >= duration;
    const float t = reached ? 1.0f : static_cast<float>(std::max(0.0, m_elapsed / duration));
    // Set before update, so that a callback which restarts the action does not have its reset
    // overwritten.
    m_done = reached;
    update(t);
}

}  // namespace eng
