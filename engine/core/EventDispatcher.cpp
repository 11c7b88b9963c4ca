/*
 * Keeps the registered listeners and routes touch and keyboard events to them. Adding a listener
 * stamps it with a rising number; ordered() later sorts the listeners of one type by priority,
 * draw order and that stamp. A touch's BEGAN records in m_claims who accepted it, and the later
 * events of that touch go to those listeners alone. Each dispatch walks its own retaining copy and
 * asks isActive before each call, so callbacks may add, remove or pause listeners meanwhile.
 */
#include "core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "base/Check.h"
#include "core/Director.h"
#include "core/EventKeyboard.h"
#include "core/EventListenerKeyboard.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/EventTouch.h"
#include "core/Node.h"
#include "core/Scene.h"
#include "core/Touch.h"
#include "object/RefPtr.h"

namespace eng {

namespace {

// The root counts as part of its own subtree.
bool isInSubtree(const Node* node, const Node* root) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (n == root) {
            return true;
        }
    }
    return false;
}

// Draw order of every node of the tree (invisible ones included).
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, size_t>& order) {
    // Relies on children sorted by local z-order, since the first loop stops at the first z >= 0.
    // A node with leaf children of z -1, 0 and 2 yields: first child 0, the node itself 1, the
    // others 2 and 3.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children.at(i), order);
    }
    order.emplace(node, order.size());
    for (; i < children.size(); ++i) {
        numberInDrawOrder(children.at(i), order);
    }
}

}  // namespace

EventDispatcher* EventDispatcher::create() {
    auto* dispatcher = new EventDispatcher();
    dispatcher->autorelease();
    return dispatcher;
}

// Listeners held elsewhere can outlive the dispatcher, so their registered flag and node pointer
// are reset here.
EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addListener(EventListener* listener) {
    listener->m_registered = true;
    // The stamp breaks ties in ordered(); a listener removed and added again gets a new one and
    // moves behind its equals.
    listener->m_order = ++m_nextOrder;
    m_listeners.pushBack(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // The registered flag sits in the listener, so one dispatcher refuses a listener that another
    // still holds.
    if (!ENG_CHECK(listener && node && listener->checkAvailable() && !listener->m_registered,
                   "invalid listener or node, or the listener is already added")) {
        return;
    }
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    // A listener on a node that is not yet running starts paused and stays so until
    // resumeEventListenersForTarget.
    listener->m_paused = !node->isRunning();
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    // Priority 0 is refused because ordered() takes it to mean draw order, which needs a node.
    if (!ENG_CHECK(listener && fixedPriority != 0 && listener->checkAvailable() && !listener->m_registered,
                   "invalid listener or priority 0, or the listener is already added")) {
        return;
    }
    listener->m_node = nullptr;
    listener->m_fixedPriority = fixedPriority;
    listener->m_paused = false;
    addListener(listener);
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (!listener || !hasListener(listener)) {
        return;
    }
    if (!ENG_CHECK(fixedPriority != 0 || listener->m_node, "a listener without a node needs a fixed priority")) {
        return;
    }
    // The stamp is kept, so ties still follow registration order. A dispatch already under way
    // keeps its old order.
    listener->m_fixedPriority = fixedPriority;
}

bool EventDispatcher::hasListener(const EventListener* listener) const {
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !hasListener(listener)) {
        return;
    }
    // Reset the listener before erasing it, as the erase may release the last hold on it. The
    // cleared flag also makes isActive reject it in snapshots and claims that still contain it.
    listener->m_registered = false;
    listener->m_node = nullptr;
    m_listeners.eraseObject(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) {
        return;
    }
    // Removal changes m_listeners, so the loop needs a copy to walk.
    const Vector<EventListener*> snapshot = m_listeners;
    for (EventListener* listener : snapshot) {
        if (listener->m_node && (listener->m_node == node || (recursive && isInSubtree(listener->m_node, node)))) {
            removeEventListener(listener);
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    const Vector<EventListener*> snapshot = m_listeners;
    for (EventListener* listener : snapshot) {
        removeEventListener(listener);
    }
    // Claims retain their listeners too; dropping them also ends delivery for touches in progress.
    m_claims.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    // Only flags change here, so the list can be walked directly.
    for (EventListener* listener : m_listeners) {
        if (listener->m_node && (listener->m_node == node || (recursive && isInSubtree(listener->m_node, node)))) {
            listener->m_paused = true;
        }
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* listener : m_listeners) {
        if (listener->m_node && (listener->m_node == node || (recursive && isInSubtree(listener->m_node, node)))) {
            listener->m_paused = false;
        }
    }
}

bool EventDispatcher::isActive(const EventListener* listener) const {
    return listener->m_registered && listener->m_enabled && !listener->m_paused;
}

std::vector<EventListener*> EventDispatcher::ordered(int type) const {
    std::vector<EventListener*> negative, graph, positive;
    for (EventListener* listener : m_listeners) {
        if (static_cast<int>(listener->getType()) != type) {
            continue;
        }
        // The priority decides the group, not the node: a node-bound listener given priority -1
        // goes before the draw-order group.
        if (listener->m_fixedPriority < 0) {
            negative.push_back(listener);
        } else if (listener->m_fixedPriority > 0) {
            positive.push_back(listener);
        } else {
            graph.push_back(listener);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->m_fixedPriority != b->m_fixedPriority ? a->m_fixedPriority < b->m_fixedPriority
                                                        : a->m_order < b->m_order;
    };
    std::sort(negative.begin(), negative.end(), byPriority);
    std::sort(positive.begin(), positive.end(), byPriority);

    std::unordered_map<const Node*, size_t> drawOrder;
    // The whole scene is numbered anew for each call, so z-order and tree changes count from the
    // next event. Without a running scene the draw-order group falls back to registration order.
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        numberInDrawOrder(scene, drawOrder);
    }
    // Listeners of nodes outside the running scene are paused; they sort last.
    auto rank = [&drawOrder](const EventListener* l) {
        auto it = drawOrder.find(l->m_node);
        // Adding 1 keeps 0 free for nodes outside the scene; the first node drawn ranks 1.
        return it == drawOrder.end() ? 0 : it->second + 1;
    };
    std::sort(graph.begin(), graph.end(), [&rank](const EventListener* a, const EventListener* b) {
        const size_t ra = rank(a), rb = rank(b);
        // Higher rank goes first. Listeners on the same node tie, and std::sort is not stable, so
        // the stamp decides.
        return ra != rb ? ra > rb : a->m_order < b->m_order;
    });

    std::vector<EventListener*> result;
    result.reserve(negative.size() + graph.size() + positive.size());
    result.insert(result.end(), negative.begin(), negative.end());
    result.insert(result.end(), graph.begin(), graph.end());
    result.insert(result.end(), positive.begin(), positive.end());
    return result;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !m_enabled) {
        return;
    }
    const RefPtr<EventDispatcher> alive(this);  // a listener may drop the last other hold
    // The type tag selects the cast, so it must match the event's real class. CUSTOM events match
    // neither branch and reach no listener.
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouch(static_cast<EventTouch*>(event));
    } else if (event->getType() == Event::Type::KEYBOARD) {
        dispatchKeyboard(static_cast<EventKeyboard*>(event));
    }
}

void EventDispatcher::dispatchTouch(EventTouch* event) {
    Touch* touch = event->getTouch();
    if (!touch) {
        return;
    }
    const int id = touch->getId();
    if (event->getEventCode() == EventTouch::EventCode::BEGAN) {
        // A touch that begins again replaces its old claims.
        m_claims.erase(id);
        // Unlike the plain vector from ordered(), this one retains its entries, so a listener
        // removed by an earlier callback stays valid until the loop ends.
        Vector<EventListener*> snapshot;
        for (EventListener* listener : ordered(static_cast<int>(EventListener::Type::TOUCH_ONE_BY_ONE))) {
            snapshot.pushBack(listener);
        }
        Vector<EventListener*> claims;
        for (EventListener* listener : snapshot) {
            if (!isActive(listener)) {
                continue;
            }
            auto* one = static_cast<EventListenerTouchOneByOne*>(listener);
            event->setCurrentTarget(one->getAssociatedNode());
            const bool claimed = one->onTouchBegan && one->onTouchBegan(touch, event);
            // The callback may have removed its own listener, in which case it gets no claim.
            if (claimed && one->isRegistered()) {
                claims.pushBack(one);
            }
            // Swallowing takes effect only with a claim, whereas a stopped event ends the loop
            // either way. The claim is stored first, so a swallowing listener still gets the later
            // events.
            if ((claimed && one->isSwallowTouches()) || event->isStopped()) {
                break;
            }
        }
        event->setCurrentTarget(nullptr);
        if (!claims.empty()) {
            m_claims[id] = claims;
        }
        return;
    }

    auto it = m_claims.find(id);
    if (it == m_claims.end()) {
        return;
    }
    // Copied because a callback may clear or replace the entry in m_claims during the loop.
    const Vector<EventListener*> claims = it->second;
    const bool finished = event->getEventCode() != EventTouch::EventCode::MOVED;
    // The claim is dropped before the callbacks run, so a new touch with the same id begun inside
    // one keeps its own claims.
    if (finished) {
        m_claims.erase(it);
    }
    for (EventListener* listener : claims) {
        // Removed during the touch: nothing more. Paused or disabled: skipped.
        if (!isActive(listener)) {
            continue;
        }
        auto* one = static_cast<EventListenerTouchOneByOne*>(listener);
        event->setCurrentTarget(one->getAssociatedNode());
        switch (event->getEventCode()) {
        case EventTouch::EventCode::MOVED:
            if (one->onTouchMoved) one->onTouchMoved(touch, event);
            break;
        case EventTouch::EventCode::ENDED:
            if (one->onTouchEnded) one->onTouchEnded(touch, event);
            break;
        case EventTouch::EventCode::CANCELLED:
            if (one->onTouchCancelled) one->onTouchCancelled(touch, event);
            break;
        case EventTouch::EventCode::BEGAN:
            break;
        }
        // Stopping ends this event only; after a MOVED the remaining claimants still hold the
        // touch and get its next event.
        if (event->isStopped()) {
            break;
        }
    }
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchKeyboard(EventKeyboard* event) {
    Vector<EventListener*> snapshot;
    for (EventListener* listener : ordered(static_cast<int>(EventListener::Type::KEYBOARD))) {
        snapshot.pushBack(listener);
    }
    for (EventListener* listener : snapshot) {
        if (!isActive(listener)) {
            continue;
        }
        auto* keyboard = static_cast<EventListenerKeyboard*>(listener);
        event->setCurrentTarget(keyboard->getAssociatedNode());
        // The callback is copied, so a listener may reassign its own handler while it runs.
        const auto callback = event->isPressed() ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (callback) {
            callback(event->getKeyCode(), event);
        }
        if (event->isStopped()) {
            break;
        }
    }
    // Leaves no node pointer in the event once delivery is over.
    event->setCurrentTarget(nullptr);
}

}  // namespace eng
