#pragma once
// Helpers for the create functions of the built-in actions.

#include "base/Log.h"

namespace eng {
namespace detail {

// Hands a new action to the autorelease pool.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// A new interval action of the given duration, autoreleased.
template <class T>
T* withDuration(T* action, float duration) {
    action->initWithDuration(duration);
    return autoreleased(action);
}

// The end of a create whose init may fail: the action, autoreleased, or
// null with one log line (the action is freed).
template <class T>
T* createdOrNull(T* action, bool ok, const char* failure) {
    if (!ok) {
        ENG_LOG_ERROR("%s", failure);
        action->release();
        return nullptr;
    }
    return autoreleased(action);
}

}  // namespace detail
}  // namespace eng
