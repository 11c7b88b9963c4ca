/*
 * Plays its children back to back on one clock. Creation stores each child's start as the sum of
 * the durations before it; update turns t into seconds, finishes the children whose end has passed
 * and gives the current one its own fraction. m_current and m_currentStarted carry the position
 * from one update to the next, so startWithTarget must run before the first update and rewinds
 * both for another run.
 */
#include "core/Sequence.h"

#include <algorithm>

#include "core/ActionCreate.h"
#include "core/Node.h"

namespace eng {

namespace {

// See Action: a whole number of frames reaches its duration.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

Sequence* Sequence::createWithList(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    return detail::createdOrNull(sequence, sequence->initWithActions(detail::upToFirstNull(actions)),
                                 "Sequence::create: no action before the first null");
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        return false;
    }
    // Children of 1, 2 and 0.5 seconds get the starts 0, 1 and 3, and the sequence lasts 3.5.
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        m_actions.pushBack(action);
        m_starts.push_back(total);
        total += static_cast<double>(action->getDuration());
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

// Only the child in progress needs a stop: earlier ones were stopped as they finished, later ones
// never started.
void Sequence::stop() {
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
    // Loops because one long frame can pass several children. With durations 1 and 2, t = 0.5
    // gives now = 1.5: the first child gets its final update and stop, then the second starts and
    // gets (1.5 - 1) / 2 = 0.25.
    while (m_target && m_current < m_actions.size()) {
        FiniteTimeAction* action = m_actions.at(m_current);
        if (!m_currentStarted) {
            action->startWithTarget(m_target);
            m_currentStarted = true;
        }
        const double start = m_starts[m_current];
        const double duration = static_cast<double>(action->getDuration());
        // At t = 1 every remaining child finishes, whatever rounding did to the sums. A child of
        // zero duration also ends here, so the division below has a positive divisor.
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
        // The epsilon can end the previous child slightly early, leaving now just below start; max
        // keeps the fraction from going negative.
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

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_actions.data().rbegin(); it != m_actions.data().rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) {
            // Passing the null on to create would instead cut the list there and give a shorter
            // sequence.
            return nullptr;
        }
        reversed.push_back(r);
    }
    return create(reversed);
}

}  // namespace eng
