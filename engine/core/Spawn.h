#pragma once
// Runs its actions together; its duration is the longest one's. The list
// forms keep the entries up to the first null, as Sequence's do; stopped
// from inside one of its actions, none of them runs further.

#include <initializer_list>
#include <vector>

#include "core/ActionInterval.h"
#include "core/FiniteActionList.h"
#include "object/Vector.h"

namespace eng {

class Spawn : public ActionInterval {
public:
    template <class... Actions>
    static Spawn* create(Actions... actions) {
        return createWithList({detail::asFiniteAction(actions)...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    // Shorter children start late in the reverse, so all of them end
    // together. Null when a child has no reverse.
    Spawn* reverse() const override;

private:
    Spawn() = default;
    static Spawn* createWithList(std::initializer_list<FiniteTimeAction*> actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    Vector<FiniteTimeAction*> m_actions;
    std::vector<bool> m_finished;
};

}  // namespace eng
