#pragma once
// Easing: an action that runs an inner interval action with its progress
// reshaped. Every ease maps 0 to 0 and 1 to exactly 1, so the inner
// action still ends on its exact target. Reversing an ease reverses the
// inner action and mirrors the curve (in <-> out).
//
// This header holds the two bases, ActionEase and EaseRateAction (an ease
// with a parameter), and then includes every ease, each in its own header.
// Those headers include this one for their base, which is whole by the
// time they are read, whichever header is included first.

#include "core/Action.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return m_inner; }
    // The curve itself.
    virtual float ease(float t) const = 0;

    // Takes (retains) the inner action and its duration; false for null.
    bool initInner(ActionInterval* action);

protected:
    ActionEase() = default;
    ~ActionEase() override;

    ActionInterval* m_inner = nullptr;
};

// Eases with a parameter (rate or period).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return m_rate; }

protected:
    EaseRateAction() = default;
    float m_rate = 2.0f;
};

}  // namespace eng

#include "core/EaseBackIn.h"
#include "core/EaseBackOut.h"
#include "core/EaseElasticIn.h"
#include "core/EaseElasticOut.h"
#include "core/EaseIn.h"
#include "core/EaseInOut.h"
#include "core/EaseOut.h"
#include "core/EaseSineIn.h"
#include "core/EaseSineInOut.h"
#include "core/EaseSineOut.h"
