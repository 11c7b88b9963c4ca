#pragma once
// Easing: an action that runs an inner interval action with its progress
// reshaped. Every ease maps 0 to 0 and 1 to exactly 1, so the inner
// action still ends on its exact target. Reversing an ease reverses the
// inner action and mirrors the curve (in <-> out).
//
// Every ease has its own header, included at the end of this one:
// EaseRateAction (the base of the eases with a parameter), which in turn
// includes the eases it is the base of, and the eases without a parameter.
// Each of those headers includes the one of its base, so any of them may be
// included first.

#include "core/ActionInterval.h"
#include "object/RefPtr.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return m_inner.get(); }
    // The curve itself.
    virtual float ease(float t) const = 0;

    // Takes (retains) the inner action and its duration; false for null.
    bool initInner(ActionInterval* action);

protected:
    ActionEase() = default;
    ~ActionEase() override;

    RefPtr<ActionInterval> m_inner;
};

}  // namespace eng

#include "core/EaseRateAction.h"
#include "core/EaseBackIn.h"
#include "core/EaseBackOut.h"
#include "core/EaseSineIn.h"
#include "core/EaseSineInOut.h"
#include "core/EaseSineOut.h"
