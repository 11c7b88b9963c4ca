#pragma once
// An action that runs over its duration: every step calls update with
// t = min(1, elapsed / duration); the step that reaches the duration calls
// update(1) exactly once and ends the action. The first step counts its
// whole delta time. A zero duration ends on its first step.

#include "core/FiniteTimeAction.h"

namespace eng {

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

}  // namespace eng
