/*
 * Takes the target out of its parent in update(), whatever the progress value, and does nothing
 * without a target.
 */
#include "core/RemoveSelf.h"

#include "core/ActionCreate.h"
#include "core/Node.h"

namespace eng {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->m_cleanup = cleanup;
    return detail::autoreleased(action);
}

void RemoveSelf::update(float /*t*/) {
    if (m_target) {
        m_target->removeFromParentAndCleanup(m_cleanup);
    }
}

RemoveSelf* RemoveSelf::clone() const { return create(m_cleanup); }
// A removal has no opposite here, so the reverse is the same removal.
RemoveSelf* RemoveSelf::reverse() const { return create(m_cleanup); }

}  // namespace eng
