#pragma once
// The action protocol. An action is started on a target node, stepped once
// per frame by the action manager with the frame's delta time, and stopped
// when it is done or removed. Stopping clears the target, which is how a
// composed action notices that it was stopped from inside a callback.

#include "core/Ref.h"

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

// An action with a duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    FiniteTimeAction() = default;

    float m_duration = 0.0f;
};

// An action that runs over its duration: every step calls update with
// t = min(1, elapsed / duration); the step that reaches the duration calls
// update(1) exactly once and ends the action. The first step counts its
// whole delta time. A zero duration ends on its first step.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);

    float getElapsed() const { return static_cast<float>(m_elapsed); }
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() = default;

private:
    double m_elapsed = 0.0;
    bool m_done = false;
};

// An action that acts once: its first step calls update(1) and ends it.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    ActionInstant() = default;

private:
    bool m_done = false;
};

}  // namespace eng
