#pragma once
// Calls a function, or a member function of a target, once. A null
// function or target makes create fail (null). The target is not retained
// (as with the scheduler): it must outlive the action or stop it.

#include <functional>

#include "core/ActionInstant.h"

namespace eng {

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

}  // namespace eng
