/*
 * Runs all its children on one clock that lasts as long as the longest of them. startWithTarget
 * starts every child at once; update gives each unfinished one its own fraction and stops it when
 * its duration is over. m_finished, indexed like m_actions, keeps a finished child from being
 * updated or stopped again, and is cleared at each start so the spawn can run again.
 */
#include "core/Spawn.h"

#include <algorithm>

#include "core/ActionCreate.h"
#include "core/DelayTime.h"
#include "core/Node.h"
#include "core/Sequence.h"

namespace eng {

namespace {

// See Action: a whole number of frames reaches its duration.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

Spawn* Spawn::createWithList(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    return detail::createdOrNull(spawn, spawn->initWithActions(detail::upToFirstNull(actions)),
                                 "Spawn::create: no action before the first null");
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        return false;
    }
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        m_actions.pushBack(action);
        longest = std::max(longest, action->getDuration());
    }
    m_finished.assign(actions.size(), false);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_finished.assign(m_actions.size(), false);
    for (FiniteTimeAction* action : m_actions) {
        action->startWithTarget(target);
    }
}

// Children that ended before the spawn were already stopped by update, so only the unfinished ones
// that still have a target are stopped here.
void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        FiniteTimeAction* action = m_actions.at(i);
        if (!m_finished[i] && action->getTarget()) {
            action->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = static_cast<double>(t) * static_cast<double>(getDuration());
    // m_target is tested before each child because a child's update or stop may stop the whole
    // spawn; the children after it must then not run.
    for (size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i]) {
            continue;
        }
        FiniteTimeAction* action = m_actions.at(i);
        const double duration = static_cast<double>(action->getDuration());
        // With durations 1 and 4, t = 0.5 gives now = 2: the first child gets its final update,
        // the second gets 2 / 4 = 0.5. A child of zero duration ends on the first update, so it
        // never reaches the division.
        if (t >= 1.0f || now + kTimeEpsilon >= duration) {
            action->update(1.0f);
            if (!m_target) {
                return;  // stopped from inside the child, which was stopped too
            }
            // Set before the stop, so that a Spawn::stop called from within it does not stop this
            // child a second time.
            m_finished[i] = true;
            action->stop();
        } else {
            action->update(static_cast<float>(now / duration));
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : m_actions) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : m_actions) {
        FiniteTimeAction* r = action->reverse();
        if (!r) {
            return nullptr;
        }
        // With children of 1 and 3 seconds the short one gets a lead of 2: it ran from 0 to 1
        // going forward, so backwards it runs from 2 to 3. The longest child has no lead and goes
        // in without a delay.
        const float lead = getDuration() - action->getDuration();
        reversed.push_back(lead > 0.0f ? Sequence::createWithTwoActions(DelayTime::create(lead), r) : r);
    }
    return create(reversed);
}

}  // namespace eng
