#pragma once
// Feeds touches and keys into the event dispatcher, as a device would.
// Tests call it directly; a windowed backend queues its events through it.
// By default every injected event is dispatched at once; in queued mode it
// waits for the input step of the next frame.
//
// Points are in design coordinates (origin bottom-left, y up) or in frame
// pixels (origin top-left, y down), converted through the GL view.

#include <cstddef>
#include <map>
#include <vector>

#include "core/EventKeyboard.h"
#include "object/Ref.h"
#include "object/RefPtr.h"
#include "object/Vec2.h"

namespace eng {

class Node;
class Touch;

enum class Coords { Design, Frame };

class InputInjector : public Ref {
public:
    static InputInjector* create();

    void setQueued(bool queued) { m_queued = queued; }
    bool isQueued() const { return m_queued; }

    void injectTouchBegan(int id, float x, float y, Coords coords = Coords::Design);
    void injectTouchMoved(int id, float x, float y, Coords coords = Coords::Design);
    void injectTouchEnded(int id, float x, float y, Coords coords = Coords::Design);
    void injectTouchCancelled(int id, float x, float y, Coords coords = Coords::Design);
    void injectKeyPressed(EventKeyboard::KeyCode code);
    void injectKeyReleased(EventKeyboard::KeyCode code);

    // Began and ended at one point.
    void tap(float x, float y, Coords coords = Coords::Design);
    void tap(const Vec2& point) { tap(point.x, point.y); }
    // Taps the centre of the node's world box; false for a null node.
    bool tapNode(const Node* node);
    // Began at from, `steps` moves along the line, ended at to.
    void drag(const Vec2& from, const Vec2& to, int steps, Coords coords = Coords::Design);
    // Press and release.
    void pressKey(EventKeyboard::KeyCode code);
    void pressBack() { pressKey(EventKeyboard::KeyCode::KEY_BACK); }

    // Dispatches the queued events (the frame's input step).
    void flushQueued();
    size_t queuedCount() const { return m_pending.size(); }
    // Touches between their began and their end.
    size_t activeTouchCount() const { return m_touches.size(); }

private:
    InputInjector() = default;
    ~InputInjector() override;

    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };
    struct Pending {
        Kind kind;
        int id;
        Vec2 point;
        EventKeyboard::KeyCode key;
    };

    void inject(Kind kind, int id, float x, float y, Coords coords);
    void submit(const Pending& event);
    void dispatch(const Pending& event);

    bool m_queued = false;
    std::vector<Pending> m_pending;
    std::map<int, RefPtr<Touch>> m_touches;
};

}  // namespace eng
