/*
 * Makes its target invisible through update, which ignores the time value and does nothing without
 * a target; Show is the reverse.
 */
#include "core/Hide.h"

#include "core/ActionCreate.h"
#include "core/Node.h"
#include "core/Show.h"

namespace eng {

Hide* Hide::create() { return detail::autoreleased(new Hide()); }

void Hide::update(float /*t*/) {
    if (m_target) {
        m_target->setVisible(false);
    }
}

Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

}  // namespace eng
