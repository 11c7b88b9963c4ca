/*
 * Drives child actions from the progress of a parent. Sequence, Spawn and Repeat turn the parent's
 * progress into a child's own value from 0 to 1 and finish a child with update(1) followed by
 * stop, while RepeatForever hands time steps straight to its child. A child's callback may stop
 * the parent, so m_target is tested again before the parent goes on. clone and reverse build a new
 * composite from cloned or reversed children, and a child whose reverse is null makes the whole
 * reverse null.
 */
#include "core/ComposedActions.h"

#include <algorithm>

#include "base/Log.h"
#include "core/IntervalActions.h"
#include "core/Node.h"

namespace eng {

namespace {

// Slack for rounding, so that a child a hair short of its end still finishes. It counts seconds in
// Sequence and Spawn, and runs of the child in Repeat.
constexpr double kTimeEpsilon = 1e-6;

// A null ends the list wherever it stands: {a, null, b} gives {a}. A leading null gives an empty
// list, which both initWithActions methods refuse.
std::vector<FiniteTimeAction*> upToFirstNull(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> result;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            break;
        }
        result.push_back(action);
    }
    return result;
}

// Last step of the list creates. An object whose init failed has not been autoreleased, so it is
// deleted directly.
template <class T>
T* finish(T* action, bool ok, const char* name) {
    if (!ok) {
        ENG_LOG("%s::create: no action before the first null", name);
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

}  // namespace

// ----- Sequence

Sequence* Sequence::createWithList(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    return finish(sequence, sequence->initWithActions(upToFirstNull(actions)), "Sequence");
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        return false;
    }
    double total = 0.0;
    // Each start is the sum of the durations before it: children of 1, 3 and 2 seconds get starts
    // 0, 1 and 4, and the total is 6.
    for (FiniteTimeAction* action : actions) {
        m_actions.pushBack(action);
        m_starts.push_back(total);
        total += static_cast<double>(action->getDuration());
    }
    return initWithDuration(static_cast<float>(total));
}

// No child starts here. update starts each one when its turn comes, so it begins from the node as
// the previous child left it. Resetting m_current lets the same sequence run again, for example
// inside a Repeat.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // Only the current child can be running: earlier ones were stopped as they finished, later
    // ones have not started.
    if (m_currentStarted && m_current < m_actions.size()) {
        FiniteTimeAction* current = m_actions.at(m_current);
        if (current->getTarget()) {
            current->stop();
        }
    }
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double now = static_cast<double>(t) * static_cast<double>(getDuration());
    // One call may finish several children, so a long frame skips none. With children of 1 and 3
    // seconds, t = 0.5 gives now = 2: the first gets update(1) and stop, then the second is
    // started and gets (2 - 1) / 3, about 0.33.
    while (m_target && m_current < m_actions.size()) {
        FiniteTimeAction* action = m_actions.at(m_current);
        if (!m_currentStarted) {
            action->startWithTarget(m_target);
            m_currentStarted = true;
        }
        const double start = m_starts[m_current];
        const double duration = static_cast<double>(action->getDuration());
        // At t >= 1 the remaining children all finish, even if rounding leaves now short of the
        // last end.
        if (t >= 1.0f || now + kTimeEpsilon >= start + duration) {
            action->update(1.0f);
            if (!m_target) {
                return;  // stopped from inside the child
            }
            action->stop();
            ++m_current;
            m_currentStarted = false;
            continue;
        }
        // The max covers a child started within the tolerance, when now is still just below its
        // start and the fraction would be negative.
        action->update(static_cast<float>(std::max(0.0, (now - start) / duration)));
        return;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : m_actions) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

// Reverses the order as well as each child, so the last child's reverse runs first.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_actions.data().rbegin(); it != m_actions.data().rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) {
            return nullptr;
        }
        reversed.push_back(r);
    }
    return create(reversed);
}

// ----- Spawn

Spawn* Spawn::createWithList(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    return finish(spawn, spawn->initWithActions(upToFirstNull(actions)), "Spawn");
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

void Spawn::stop() {
    // Finished children are skipped because update has stopped them already.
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
    // Every child is measured from the common start. With children of 1 and 4 seconds, t = 0.5
    // gives now = 2: the first gets update(1) and is stopped, the second gets 2 / 4 = 0.5.
    for (size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i]) {
            continue;
        }
        FiniteTimeAction* action = m_actions.at(i);
        const double duration = static_cast<double>(action->getDuration());
        if (t >= 1.0f || now + kTimeEpsilon >= duration) {
            action->update(1.0f);
            if (!m_target) {
                return;  // stopped from inside the child, which was stopped too
            }
            // Marked before the stop, so that a stop of the whole spawn from within it does not
            // stop this child again.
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
        // A short child ends early going forwards, so backwards it has to start late. In a 4
        // second spawn a 1 second child gets a 3 second delay, and its reverse fills the last
        // second.
        const float lead = getDuration() - action->getDuration();
        reversed.push_back(lead > 0.0f ? Sequence::createWithTwoActions(DelayTime::create(lead), r) : r);
    }
    return create(reversed);
}

// ----- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        ENG_LOG("Repeat::create: null action");
        return nullptr;
    }
    auto* repeat = new Repeat();
    repeat->m_inner = action;
    repeat->m_times = times;
    // m_inner is a plain pointer, so this hold is given back by hand in the destructor.
    action->retain();
    repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
    repeat->autorelease();
    return repeat;
}

Repeat::~Repeat() {
    if (m_inner) {
        m_inner->release();
    }
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    // With zero runs the child is not started, and update and stop leave it alone since
    // m_completed < m_times is false from the outset.
    if (m_times > 0) {
        m_inner->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (m_completed < m_times && m_inner->getTarget()) {
        m_inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    // Progress in runs of the child: 2.5 is half-way through the third.
    const double runs = t >= 1.0f ? static_cast<double>(m_times) : static_cast<double>(t) * m_times;
    // For t = 0.5 and 5 runs, runs is 2.5: from a fresh start the loop ends two runs, and the
    // update below gives the third 0.5.
    while (m_target && m_completed < m_times && runs + kTimeEpsilon >= m_completed + 1.0) {
        m_inner->update(1.0f);
        if (!m_target) {
            return;
        }
        m_inner->stop();
        ++m_completed;
        // After the last run the child stays stopped, which is why stop tests the same condition.
        if (m_completed < m_times) {
            m_inner->startWithTarget(m_target);
        }
    }
    if (m_target && m_completed < m_times) {
        m_inner->update(static_cast<float>(std::max(0.0, runs - m_completed)));
    }
}

Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = m_inner->reverse();
    return r ? create(r, m_times) : nullptr;
}

// ----- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        ENG_LOG("RepeatForever::create: null action");
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    repeat->m_inner = action;
    action->retain();
    repeat->initWithDuration(action->getDuration());
    repeat->autorelease();
    return repeat;
}

RepeatForever::~RepeatForever() {
    if (m_inner) {
        m_inner->release();
    }
}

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

// Works on step instead of update: the child keeps its own time, and the parent only watches for
// its end.
void RepeatForever::step(float dt) {
    if (!m_target) {
        return;
    }
    m_inner->step(dt);
    if (m_target && m_inner->isDone()) {
        // The time past the end carries into the next run.
        const float over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // A 1 second child that has reached 1.1 is restarted and stepped by 0.1 at once, so the
        // loop does not drift. A child of zero length has no run to carry time into.
        if (over > 0.0f && m_inner->getDuration() > 0.0f) {
            m_inner->step(over);
        }
    }
}

RepeatForever* RepeatForever::clone() const { return create(m_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? create(r) : nullptr;
}

}  // namespace eng
