#pragma once
// The action lists of Sequence and Spawn: their variadic create accepts
// actions and a null terminator (nullptr, 0 or NULL), and every list form
// keeps the entries up to the first null.

#include <cstddef>
#include <type_traits>
#include <vector>

#include "core/FiniteTimeAction.h"

namespace eng {
namespace detail {

inline FiniteTimeAction* asFiniteAction(FiniteTimeAction* action) { return action; }
inline FiniteTimeAction* asFiniteAction(std::nullptr_t) { return nullptr; }
// A literal 0 or NULL as list terminator.
template <class T, class = std::enable_if_t<std::is_integral<T>::value>>
FiniteTimeAction* asFiniteAction(T) {
    return nullptr;
}

inline std::vector<FiniteTimeAction*> upToFirstNull(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> result;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            break;
        }
        result.push_back(action);
    }
    return result;
}

}  // namespace detail
}  // namespace eng
