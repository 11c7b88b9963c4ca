/*
 * Runs a stored callback from update, whatever the progress value. Each create overload fills one
 * form, a function or a target with its selector, and update and clone tell them apart by whether
 * m_function is set.
 */
#include "core/CallFunc.h"

#include "base/Log.h"
#include "core/ActionCreate.h"

namespace eng {

CallFunc* CallFunc::create(const std::function<void()>& func) {
    if (!func) {
        ENG_LOG_ERROR("CallFunc::create: null function");
        return nullptr;
    }
    auto* action = new CallFunc();
    action->m_function = func;
    return detail::autoreleased(action);
}

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    if (!target || !selector) {
        ENG_LOG_ERROR("CallFunc::create: null target or selector");
        return nullptr;
    }
    auto* action = new CallFunc();
    action->m_selectorTarget = target;
    action->m_selector = selector;
    return detail::autoreleased(action);
}

void CallFunc::update(float /*t*/) {
    if (m_function) {
        // The copy keeps the function object alive while it runs, even if the call destroys this
        // action.
        const auto fn = m_function;
        fn();
    } else if (m_selectorTarget) {
        (m_selectorTarget->*m_selector)();
    }
}

CallFunc* CallFunc::clone() const { return m_function ? create(m_function) : create(m_selectorTarget, m_selector); }

CallFunc* CallFunc::reverse() const { return clone(); }

}  // namespace eng
