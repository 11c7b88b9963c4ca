/*
 * Each function builds one listener whose callbacks append to a log the caller owns, then
 * registers it on the director's dispatcher under fixed priority 1 instead of tying it to a scene
 * node. The callbacks keep the raw log pointer, so the log has to outlive the registration.
 * Neither function hands the listener back to its caller.
 */
#pragma once
// Listeners that write down what the director dispatches: touches as
// ("began <id>" | "moved" | "ended", location) and keys as "down <code>" or
// "up <code>".

#include <string>
#include <utility>
#include <vector>

#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerKeyboard.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/Touch.h"

namespace eng::test {

using TouchLog = std::vector<std::pair<std::string, Vec2>>;

inline void recordTouches(Director* director, TouchLog* seen) {
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [seen](Touch* t, Event*) {
        seen->emplace_back("began " + std::to_string(t->getId()), t->getLocation());
        // Claims the touch, so that its later moves and its end are delivered to this listener
        // too.
        return true;
    };
    touches->onTouchMoved = [seen](Touch* t, Event*) { seen->emplace_back("moved", t->getLocation()); };
    touches->onTouchEnded = [seen](Touch* t, Event*) { seen->emplace_back("ended", t->getLocation()); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
}

inline void recordKeys(Director* director, std::vector<std::string>* seen) {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [seen](EventKeyboard::KeyCode c, Event*) {
        seen->push_back("down " + std::to_string(static_cast<int>(c)));
    };
    keys->onKeyReleased = [seen](EventKeyboard::KeyCode c, Event*) {
        seen->push_back("up " + std::to_string(static_cast<int>(c)));
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
}

}  // namespace eng::test
