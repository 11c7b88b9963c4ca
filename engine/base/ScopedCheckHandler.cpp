/*
 * Nested scopes must end in reverse order of creation, since each puts back the handler it
 * displaced.
 */
#include "base/ScopedCheckHandler.h"

#include <utility>

namespace eng {

ScopedCheckHandler::ScopedCheckHandler(Check::Handler handler) : m_previous(Check::setHandler(std::move(handler))) {}

ScopedCheckHandler::~ScopedCheckHandler() { Check::setHandler(std::move(m_previous)); }

}  // namespace eng
