#pragma once
// A keyboard listener: every enabled keyboard listener gets each key
// event, in dispatch order, until one stops its propagation.

#include <functional>

#include "core/EventKeyboard.h"
#include "core/EventListener.h"

namespace eng {

class EventListenerKeyboard : public EventListener {
public:
    using KeyCallback = std::function<void(EventKeyboard::KeyCode, Event*)>;

    static EventListenerKeyboard* create();

    bool checkAvailable() const override;
    EventListenerKeyboard* clone() const override;

    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

}  // namespace eng
