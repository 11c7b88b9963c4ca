#pragma once
// The action protocol. An action is started on a target node, stepped once
// per frame by the action manager with the frame's delta time, and stopped
// when it is done or removed. Stopping clears the target, which is how a
// composed action notices that it was stopped from inside a callback.
//
// The kinds of action each have their own header, included at the end of
// this one: FiniteTimeAction (an action with a duration), which in turn
// includes ActionInterval and ActionInstant and, through the latter, the
// instant actions. Each of those headers includes the one of its base, so
// any of them may be included first.

#include "object/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static const int INVALID_TAG = -1;

    // A fresh, autoreleased copy that has not started.
    virtual Action* clone() const = 0;
    // The reversed action (autoreleased), or null when it has none.
    virtual Action* reverse() const = 0;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // One frame: dt seconds.
    virtual void step(float dt);
    // Progress t in [0, 1] (easing may leave that range).
    virtual void update(float t);

    Node* getTarget() const { return m_target; }
    void setTarget(Node* target) { m_target = target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    void setOriginalTarget(Node* target) { m_originalTarget = target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = INVALID_TAG;
};

}  // namespace eng

#include "core/FiniteTimeAction.h"
