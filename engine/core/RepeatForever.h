/*
 * Declares an interval action that overrides step() rather than update(), passing frame time
 * straight to the action it holds.
 */
#pragma once
// Restarts its action whenever it ends; never done.

#include "core/ActionInterval.h"
#include "object/RefPtr.h"

namespace eng {

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // The end of a run is handled inside step() and never shows here.
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    RepeatForever() = default;
    ~RepeatForever() override;

    // Not null in objects made by create(), so the methods use it unchecked.
    RefPtr<ActionInterval> m_inner;
};

}  // namespace eng
