#pragma once
// Runs its actions one after the other; its duration is their sum.
//
// The list forms stop at the first null entry, so a null action (such as a
// CallFunc made from a null function) cuts the list short there; a list
// whose first entry is null makes create fail. When the sequence is
// stopped from inside one of its actions (for example a CallFunc that
// stops every action of the node), the rest of it never runs.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "core/ActionInterval.h"
#include "core/FiniteActionList.h"
#include "object/Vector.h"

namespace eng {

class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c, nullptr): the entries up to the first null.
    template <class... Actions>
    static Sequence* create(Actions... actions) {
        return createWithList({detail::asFiniteAction(actions)...});
    }
    // The entries up to the first null.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    // Null when a child has no reverse.
    Sequence* reverse() const override;

    size_t getActionCount() const { return m_actions.size(); }

private:
    Sequence() = default;
    static Sequence* createWithList(std::initializer_list<FiniteTimeAction*> actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    Vector<FiniteTimeAction*> m_actions;
    std::vector<double> m_starts;
    size_t m_current = 0;
    bool m_currentStarted = false;
};

}  // namespace eng
