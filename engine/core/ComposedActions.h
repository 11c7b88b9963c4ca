#pragma once
// Actions made of actions: Sequence, Spawn, Repeat and RepeatForever.
//
// The list forms of Sequence and Spawn stop at the first null entry, so a
// null action (such as a CallFunc made from a null function) cuts the list
// short there; a list whose first entry is null makes create fail.
// When a composed action is stopped from inside one of its children (for
// example a CallFunc that stops every action of the node), the rest of it
// never runs.

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "core/Action.h"
#include "core/Vector.h"

namespace eng {

namespace detail {

inline FiniteTimeAction* asFiniteAction(FiniteTimeAction* action) { return action; }
inline FiniteTimeAction* asFiniteAction(std::nullptr_t) { return nullptr; }
// A literal 0 or NULL as list terminator.
template <class T, class = std::enable_if_t<std::is_integral<T>::value>>
FiniteTimeAction* asFiniteAction(T) {
    return nullptr;
}

}  // namespace detail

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

// Runs its children together; its duration is the longest one's.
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

// Runs its child `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return m_inner; }

private:
    Repeat() = default;
    ~Repeat() override;

    FiniteTimeAction* m_inner = nullptr;
    unsigned int m_times = 1;
    unsigned int m_completed = 0;
};

// Restarts its child whenever it ends; never done.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    ActionInterval* getInnerAction() const { return m_inner; }

private:
    RepeatForever() = default;
    ~RepeatForever() override;

    ActionInterval* m_inner = nullptr;
};

}  // namespace eng
