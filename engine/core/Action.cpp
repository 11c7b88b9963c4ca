/*
 * Supplies neutral defaults: an action that is done at once and does nothing when stepped or
 * updated.
 */
#include "core/Action.h"

namespace eng {

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() { m_target = nullptr; }

void Action::step(float /*dt*/) {}

void Action::update(float /*t*/) {}

}  // namespace eng
