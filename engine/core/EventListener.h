#pragma once
// The base of input listeners. A listener is bound either to a node
// (scene-graph priority: called in reverse draw order, paused while the
// node is not running, removed with the node) or to a fixed priority.
// A node-bound listener given a fixed priority keeps its node binding.

#include "core/Event.h"
#include "object/Ref.h"

namespace eng {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

    Type getType() const { return m_type; }

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // False when the listener lacks the callbacks its type needs.
    virtual bool checkAvailable() const = 0;
    virtual EventListener* clone() const = 0;

    // Dispatcher state.
    Node* getAssociatedNode() const { return m_node; }
    int getFixedPriority() const { return m_fixedPriority; }
    bool isPaused() const { return m_paused; }
    bool isRegistered() const { return m_registered; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;

    Type m_type;
    bool m_enabled = true;
    bool m_paused = false;
    bool m_registered = false;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    unsigned long m_order = 0;
};

}  // namespace eng
