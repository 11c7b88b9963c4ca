#pragma once
// Calls a function, or a member function of a target, with the action's
// target node, once. Like CallFunc, a null function or target makes create
// fail and the member target is not retained.

#include <functional>

#include "core/ActionInstant.h"

namespace eng {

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
