#include "core/ActionEase.h"

#include <cmath>

#include "base/Log.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;

template <class T>
T* makeEase(T* ease, ActionInterval* action, const char* name) {
    if (!ease->initInner(action)) {
        ENG_LOG("%s::create: null action", name);
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

}  // namespace

// ----- base

ActionEase::~ActionEase() {
    if (m_inner) {
        m_inner->release();
    }
}

bool ActionEase::initInner(ActionInterval* action) {
    if (!action) {
        return false;
    }
    action->retain();
    if (m_inner) {
        m_inner->release();
    }
    m_inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (m_inner->getTarget()) {
        m_inner->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (t >= 1.0f) {
        m_inner->update(1.0f);
    } else if (t <= 0.0f) {
        m_inner->update(0.0f);
    } else {
        m_inner->update(ease(t));
    }
}

// ----- plain eases

#define ENG_DEFINE_EASE(Name, Reverse)                                                                \
    Name* Name::create(ActionInterval* action) { return makeEase(new Name(), action, #Name); }        \
    Name* Name::clone() const { return create(m_inner->clone()); }                                    \
    ActionEase* Name::reverse() const {                                                               \
        ActionInterval* r = m_inner->reverse();                                                       \
        return r ? Reverse::create(r) : nullptr;                                                      \
    }

ENG_DEFINE_EASE(EaseSineIn, EaseSineOut)
ENG_DEFINE_EASE(EaseSineOut, EaseSineIn)
ENG_DEFINE_EASE(EaseSineInOut, EaseSineInOut)
ENG_DEFINE_EASE(EaseBackIn, EaseBackOut)
ENG_DEFINE_EASE(EaseBackOut, EaseBackIn)

#undef ENG_DEFINE_EASE

float EaseSineIn::ease(float t) const { return 1.0f - std::cos(t * kPi / 2.0f); }
float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2.0f); }
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1.0f); }

float EaseBackIn::ease(float t) const { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }

float EaseBackOut::ease(float t) const {
    t -= 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

// ----- eases with a parameter

#define ENG_DEFINE_RATE_EASE(Name, Reverse)                                                           \
    Name* Name::create(ActionInterval* action, float rate) {                                          \
        Name* ease = makeEase(new Name(), action, #Name);                                             \
        if (ease) {                                                                                   \
            ease->m_rate = rate;                                                                      \
        }                                                                                             \
        return ease;                                                                                  \
    }                                                                                                 \
    Name* Name::clone() const { return create(m_inner->clone(), m_rate); }                            \
    ActionEase* Name::reverse() const {                                                               \
        ActionInterval* r = m_inner->reverse();                                                       \
        return r ? Reverse::create(r, m_rate) : nullptr;                                              \
    }

ENG_DEFINE_RATE_EASE(EaseIn, EaseOut)
ENG_DEFINE_RATE_EASE(EaseOut, EaseIn)
ENG_DEFINE_RATE_EASE(EaseInOut, EaseInOut)
ENG_DEFINE_RATE_EASE(EaseElasticIn, EaseElasticOut)
ENG_DEFINE_RATE_EASE(EaseElasticOut, EaseElasticIn)

#undef ENG_DEFINE_RATE_EASE

float EaseIn::ease(float t) const { return std::pow(t, m_rate); }
float EaseOut::ease(float t) const { return std::pow(t, 1.0f / m_rate); }

float EaseInOut::ease(float t) const {
    t *= 2.0f;
    if (t < 1.0f) {
        return 0.5f * std::pow(t, m_rate);
    }
    return 1.0f - 0.5f * std::pow(2.0f - t, m_rate);
}

float EaseElasticIn::ease(float t) const {
    const float period = m_rate;
    const float s = period / 4.0f;
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kPi * 2.0f / period);
}

float EaseElasticOut::ease(float t) const {
    const float period = m_rate;
    const float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kPi * 2.0f / period) + 1.0f;
}

}  // namespace eng
