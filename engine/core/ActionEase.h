#pragma once
// Easing: an action that runs an inner interval action with its progress
// reshaped. Every ease maps 0 to 0 and 1 to exactly 1, so the inner
// action still ends on its exact target. Reversing an ease reverses the
// inner action and mirrors the curve (in <-> out).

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

// Declares one ease class with create(action), clone, reverse and its curve.
#define ENG_DECLARE_EASE(Name)                                 \
    class Name : public ActionEase {                           \
    public:                                                    \
        static Name* create(ActionInterval* action);           \
        Name* clone() const override;                          \
        ActionEase* reverse() const override;                  \
        float ease(float t) const override;                    \
                                                               \
    private:                                                   \
        Name() = default;                                      \
    };

ENG_DECLARE_EASE(EaseSineIn)
ENG_DECLARE_EASE(EaseSineOut)
ENG_DECLARE_EASE(EaseSineInOut)
ENG_DECLARE_EASE(EaseBackIn)
ENG_DECLARE_EASE(EaseBackOut)

#undef ENG_DECLARE_EASE

// Eases with a parameter (rate or period).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return m_rate; }

protected:
    EaseRateAction() = default;
    float m_rate = 2.0f;
};

#define ENG_DECLARE_RATE_EASE(Name, param, defaultValue)                      \
    class Name : public EaseRateAction {                                      \
    public:                                                                   \
        static Name* create(ActionInterval* action, float param = defaultValue); \
        Name* clone() const override;                                         \
        ActionEase* reverse() const override;                                 \
        float ease(float t) const override;                                   \
                                                                              \
    private:                                                                  \
        Name() = default;                                                     \
    };

// t^rate, and its mirrors.
ENG_DECLARE_RATE_EASE(EaseIn, rate, 2.0f)
ENG_DECLARE_RATE_EASE(EaseOut, rate, 2.0f)
ENG_DECLARE_RATE_EASE(EaseInOut, rate, 2.0f)
// An elastic overshoot; the rate is the period of the oscillation.
ENG_DECLARE_RATE_EASE(EaseElasticIn, period, 0.3f)
ENG_DECLARE_RATE_EASE(EaseElasticOut, period, 0.3f)

#undef ENG_DECLARE_RATE_EASE

}  // namespace eng
