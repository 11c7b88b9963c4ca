#pragma once
// Instant actions: each acts once, on its first step.

#include <functional>

#include "core/Action.h"

namespace eng {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;

private:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;

private:
    Hide() = default;
};

// Removes the target from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

private:
    RemoveSelf() = default;
    bool m_cleanup = true;
};

// Calls a function, or a member function of a target. A null function or
// target makes create fail (null). The target is not retained (as with the
// scheduler): it must outlive the action or stop it.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& func);
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

protected:
    CallFunc() = default;

private:
    std::function<void()> m_function;
    Ref* m_selectorTarget = nullptr;
    SEL_CallFunc m_selector = nullptr;
};

// Calls a function with the action's target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& func);
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);
    void update(float t) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

protected:
    CallFuncN() = default;

private:
    std::function<void(Node*)> m_function;
    Ref* m_selectorTarget = nullptr;
    SEL_CallFuncN m_selector = nullptr;
};

}  // namespace eng
