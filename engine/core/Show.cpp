/*
 * Turns its target visible when updated, does nothing without a target, and gives a Hide as its
 * reverse.
 */
#include "core/Show.h"

#include "core/ActionCreate.h"
#include "core/Hide.h"
#include "core/Node.h"

namespace eng {

Show* Show::create() { return detail::autoreleased(new Show()); }

void Show::update(float /*t*/) {
    if (m_target) {
        m_target->setVisible(true);
    }
}

Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

}  // namespace eng
