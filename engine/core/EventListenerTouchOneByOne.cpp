/*
 * Creates autoreleased touch listeners and clones their callbacks and swallow setting, leaving
 * registration state behind.
 */
#include "core/EventListenerTouchOneByOne.h"

namespace eng {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

// Only onTouchBegan is required: without its true result the dispatcher records no claim and the
// other callbacks are never reached.
bool EventListenerTouchOneByOne::checkAvailable() const { return static_cast<bool>(onTouchBegan); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    auto* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->m_swallowTouches = m_swallowTouches;
    return copy;
}

}  // namespace eng
