/*
 * Hands the node the action runs on to a stored callback. Each create overload fills either
 * m_function or the target and selector pair; update and clone pick the form by testing
 * m_function.
 */
#include "core/CallFuncN.h"

#include "base/Log.h"
#include "core/ActionCreate.h"

namespace eng {

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    if (!func) {
        ENG_LOG_ERROR("CallFuncN::create: null function");
        return nullptr;
    }
    auto* action = new CallFuncN();
    action->m_function = func;
    return detail::autoreleased(action);
}

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    if (!target || !selector) {
        ENG_LOG_ERROR("CallFuncN::create: null target or selector");
        return nullptr;
    }
    auto* action = new CallFuncN();
    action->m_selectorTarget = target;
    action->m_selector = selector;
    return detail::autoreleased(action);
}

void CallFuncN::update(float /*t*/) {
    Node* node = m_target;
    if (m_function) {
        // Run from a copy, so that a callback which destroys this action does not destroy the
        // function it is still in.
        const auto fn = m_function;
        fn(node);
    } else if (m_selectorTarget) {
        (m_selectorTarget->*m_selector)(node);
    }
}

CallFuncN* CallFuncN::clone() const { return m_function ? create(m_function) : create(m_selectorTarget, m_selector); }

// Going backwards makes the same call again; nothing is undone.
CallFuncN* CallFuncN::reverse() const { return clone(); }

}  // namespace eng
