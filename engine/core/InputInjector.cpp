/*
 * Turns injected touches and keys into events for the director's dispatcher. Every inject call
 * becomes a Pending record, which submit either dispatches at once or queues for flushQueued. The
 * map m_touches ties the phases of a touch together by id: began adds a Touch, moves update that
 * same object, and ended or cancelled removes it. A began must therefore come first for an id, and
 * a later phase without one is dropped.
 */
#include "core/InputInjector.h"

#include "base/Check.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventTouch.h"
#include "core/GLView.h"
#include "core/Node.h"
#include "core/Touch.h"

namespace eng {

InputInjector* InputInjector::create() {
    auto* injector = new InputInjector();
    injector->autorelease();
    return injector;
}

InputInjector::~InputInjector() = default;

void InputInjector::inject(Kind kind, int id, float x, float y, Coords coords) {
    Vec2 point(x, y);
    if (coords == Coords::Frame) {
        // Conversion happens at injection, not at delivery, so a queued point keeps the view
        // mapping of that moment. Without a view the frame point is used unchanged.
        if (GLView* view = Director::getInstance()->getOpenGLView()) {
            point = view->frameToDesign(point);
        }
    }
    submit(Pending{kind, id, point, EventKeyboard::KeyCode::KEY_NONE});
}

void InputInjector::injectTouchBegan(int id, float x, float y, Coords coords) {
    inject(Kind::TouchBegan, id, x, y, coords);
}
void InputInjector::injectTouchMoved(int id, float x, float y, Coords coords) {
    inject(Kind::TouchMoved, id, x, y, coords);
}
void InputInjector::injectTouchEnded(int id, float x, float y, Coords coords) {
    inject(Kind::TouchEnded, id, x, y, coords);
}
void InputInjector::injectTouchCancelled(int id, float x, float y, Coords coords) {
    inject(Kind::TouchCancelled, id, x, y, coords);
}

void InputInjector::injectKeyPressed(EventKeyboard::KeyCode code) {
    submit(Pending{Kind::KeyPressed, 0, Vec2(), code});
}
void InputInjector::injectKeyReleased(EventKeyboard::KeyCode code) {
    submit(Pending{Kind::KeyReleased, 0, Vec2(), code});
}

void InputInjector::tap(float x, float y, Coords coords) {
    injectTouchBegan(0, x, y, coords);
    injectTouchEnded(0, x, y, coords);
}

// True means the tap was submitted, not that a listener claimed it. The point is in design
// coordinates, so the world transform has to yield those.
bool InputInjector::tapNode(const Node* node) {
    if (!ENG_CHECK(node != nullptr, "tapNode of a null node")) {
        return false;
    }
    const Rect box = node->getNodeToWorldTransform().transformRect(Rect(Vec2::ZERO, node->getContentSize()));
    tap(box.getMidX(), box.getMidY());
    return true;
}

// Uses touch id 0, as tap does, so it replaces a touch 0 still in progress. With 4 steps from x =
// 0 to x = 100 the moves land on 25, 50, 75 and 100, and the end repeats the last point. Zero or
// negative steps send no moves, and the division is never reached.
void InputInjector::drag(const Vec2& from, const Vec2& to, int steps, Coords coords) {
    injectTouchBegan(0, from.x, from.y, coords);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 p = from + (to - from) * t;
        injectTouchMoved(0, p.x, p.y, coords);
    }
    injectTouchEnded(0, to.x, to.y, coords);
}

void InputInjector::pressKey(EventKeyboard::KeyCode code) {
    injectKeyPressed(code);
    injectKeyReleased(code);
}

void InputInjector::submit(const Pending& event) {
    if (m_queued) {
        m_pending.push_back(event);
    } else {
        dispatch(event);
    }
}

void InputInjector::flushQueued() {
    std::vector<Pending> batch;
    // Swapping first keeps the loop off m_pending: events that listeners inject while queued mode
    // is on land in the emptied queue and wait for the next flush.
    batch.swap(m_pending);
    for (const Pending& event : batch) {
        dispatch(event);
    }
}

void InputInjector::dispatch(const Pending& event) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (event.kind == Kind::KeyPressed || event.kind == Kind::KeyReleased) {
        EventKeyboard keyEvent(event.key, event.kind == Kind::KeyPressed);
        // The event lives on the stack, so its pointer is valid only during this call.
        dispatcher->dispatchEvent(&keyEvent);
        return;
    }
    // Held here through the delivery, also when the touch ends.
    RefPtr<Touch> touch;
    auto it = m_touches.find(event.id);
    if (event.kind == Kind::TouchBegan) {
        if (it != m_touches.end()) {
            // The old touch never ended: it is replaced.
            m_touches.erase(it);
        }
        touch.reset(Touch::create(event.id, event.point));
        m_touches[event.id] = touch;
    } else {
        if (it == m_touches.end()) {
            return;
        }
        touch = it->second;
        // Updates the existing object, so listeners see one Touch pointer from began to end.
        touch->moveTo(event.point);
    }
    EventTouch::EventCode code = EventTouch::EventCode::BEGAN;
    switch (event.kind) {
    case Kind::TouchMoved:
        code = EventTouch::EventCode::MOVED;
        break;
    case Kind::TouchEnded:
        code = EventTouch::EventCode::ENDED;
        break;
    case Kind::TouchCancelled:
        code = EventTouch::EventCode::CANCELLED;
        break;
    default:
        break;
    }
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        // Removed before delivery, so a listener handling the end already sees the touch gone from
        // activeTouchCount and can begin a new one with the same id. The local RefPtr keeps the
        // object alive meanwhile.
        m_touches.erase(event.id);
    }
    EventTouch touchEvent(code, touch.get());
    dispatcher->dispatchEvent(&touchEvent);
}

}  // namespace eng
