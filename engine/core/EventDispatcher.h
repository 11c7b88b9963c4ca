#pragma once
// Delivers input events to listeners. The dispatcher owns (retains) its
// listeners and holds no reference to their nodes.
//
// Order of delivery:
//   1. fixed priority < 0, ascending;
//   2. node-bound listeners in reverse draw order of the running scene:
//      front-most first (later siblings and higher z-orders first, children
//      of z >= 0 before their parent, the parent before children of z < 0);
//   3. fixed priority > 0, ascending.
// Equal priorities keep registration order. Paused, disabled and removed
// listeners are skipped; the list is a snapshot taken when the event (for
// touches: the touch's began) is dispatched.

#include <map>
#include <memory>
#include <vector>

#include "object/Ref.h"
#include "object/Vector.h"

namespace eng {

class Event;
class EventKeyboard;
class EventListener;
class EventTouch;
class Node;
class Touch;

class EventDispatcher : public Ref {
public:
    static EventDispatcher* create();

    // The listener pauses while the node is not running and is removed with
    // the node's cleanup or destruction.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Moves a listener to a fixed priority (0 puts a node-bound one back in
    // draw order); a node binding is kept for pausing and removal.
    void setPriority(EventListener* listener, int fixedPriority);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // Touch and keyboard events.
    void dispatchEvent(Event* event);

    size_t listenerCount() const { return m_listeners.size(); }
    bool hasListener(const EventListener* listener) const;

private:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    void addListener(EventListener* listener);
    // The listeners of one type in delivery order.
    std::vector<EventListener*> ordered(int type) const;
    bool isActive(const EventListener* listener) const;
    void dispatchTouch(EventTouch* event);
    void dispatchKeyboard(EventKeyboard* event);

    Vector<EventListener*> m_listeners;
    // Per touch id: the listeners that claimed it, in delivery order.
    std::map<int, Vector<EventListener*>> m_claims;
    unsigned long m_nextOrder = 0;
    bool m_enabled = true;
};

}  // namespace eng
