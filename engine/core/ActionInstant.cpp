#include "core/ActionInstant.h"

#include "base/Log.h"
#include "core/Node.h"

namespace eng {

namespace {

template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float /*t*/) {
    if (m_target) {
        m_target->setVisible(true);
    }
}
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float /*t*/) {
    if (m_target) {
        m_target->setVisible(false);
    }
}
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->m_cleanup = cleanup;
    return autoreleased(action);
}
void RemoveSelf::update(float /*t*/) {
    if (m_target) {
        m_target->removeFromParentAndCleanup(m_cleanup);
    }
}
RemoveSelf* RemoveSelf::clone() const { return create(m_cleanup); }
RemoveSelf* RemoveSelf::reverse() const { return create(m_cleanup); }

// ----- CallFunc

CallFunc* CallFunc::create(const std::function<void()>& func) {
    if (!func) {
        ENG_LOG("CallFunc::create: null function");
        return nullptr;
    }
    auto* action = new CallFunc();
    action->m_function = func;
    return autoreleased(action);
}

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    if (!target || !selector) {
        ENG_LOG("CallFunc::create: null target or selector");
        return nullptr;
    }
    auto* action = new CallFunc();
    action->m_selectorTarget = target;
    action->m_selector = selector;
    return autoreleased(action);
}

void CallFunc::update(float /*t*/) {
    if (m_function) {
        const auto fn = m_function;
        fn();
    } else if (m_selectorTarget) {
        (m_selectorTarget->*m_selector)();
    }
}

CallFunc* CallFunc::clone() const {
    return m_function ? create(m_function) : create(m_selectorTarget, m_selector);
}

CallFunc* CallFunc::reverse() const { return clone(); }

// ----- CallFuncN

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    if (!func) {
        ENG_LOG("CallFuncN::create: null function");
        return nullptr;
    }
    auto* action = new CallFuncN();
    action->m_function = func;
    return autoreleased(action);
}

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    if (!target || !selector) {
        ENG_LOG("CallFuncN::create: null target or selector");
        return nullptr;
    }
    auto* action = new CallFuncN();
    action->m_selectorTarget = target;
    action->m_selector = selector;
    return autoreleased(action);
}

void CallFuncN::update(float /*t*/) {
    Node* node = m_target;
    if (m_function) {
        const auto fn = m_function;
        fn(node);
    } else if (m_selectorTarget) {
        (m_selectorTarget->*m_selector)(node);
    }
}

CallFuncN* CallFuncN::clone() const {
    return m_function ? create(m_function) : create(m_selectorTarget, m_selector);
}

CallFuncN* CallFuncN::reverse() const { return clone(); }

}  // namespace eng
