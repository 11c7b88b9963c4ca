#pragma once
// A touch event: one phase of one touch.

#include "core/Event.h"

namespace eng {

class Touch;

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, Touch* touch) : Event(Type::TOUCH), m_code(code), m_touch(touch) {}

    EventCode getEventCode() const { return m_code; }
    Touch* getTouch() const { return m_touch; }

private:
    EventCode m_code;
    Touch* m_touch;
};

}  // namespace eng
