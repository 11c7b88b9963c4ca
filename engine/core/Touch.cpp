/*
 * Creates a touch with its three locations equal, so the delta is zero until moveTo; the start
 * location then stays put.
 */
#include "core/Touch.h"

namespace eng {

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new Touch();
    touch->m_id = id;
    touch->m_location = location;
    touch->m_previousLocation = location;
    touch->m_startLocation = location;
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& location) {
    m_previousLocation = m_location;
    m_location = location;
}

}  // namespace eng
