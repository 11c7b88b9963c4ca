#pragma once
// An action that acts once: its first step calls update(1) and ends it.
//
// The instant actions (Show, Hide, RemoveSelf, CallFunc, CallFuncN), each
// in its own header, are included at the end.

#include "core/FiniteTimeAction.h"

namespace eng {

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

#include "core/CallFunc.h"
#include "core/CallFuncN.h"
#include "core/Hide.h"
#include "core/RemoveSelf.h"
#include "core/Show.h"
