#pragma once
// A layer that shows a view rectangle onto a container node and scrolls
// the container by dragging or by setting the content offset (the
// container's position). The delegate hears about every change of the
// offset, whatever made it: a drag, a programmatic setContentOffset, an
// animated move or the return inside the limits after a bounce.
//
// The touch listener claims touches that start inside the view rectangle
// but does not swallow them, so listeners behind the view see them too.
// There is no deceleration after release: the content stops where the
// finger left it (and with bounce on jumps back inside its limits).

#include "core/Layer.h"
#include "object/RefPtr.h"
#include "ui/Widget.h"

namespace eng {

class EventListenerTouchOneByOne;
class Event;
class Touch;

namespace extension {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class ScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };
    // Movement in points after which a touch counts as a drag.
    static constexpr float kDragThreshold = 10.0f;
    // Duration of an animated setContentOffset.
    static constexpr float kAnimationDuration = 0.15f;

    static ScrollView* create();
    // A null container gets an empty layer.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // The container's position. Animated offsets move there in
    // kAnimationDuration, telling the delegate on every frame.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    // The offsets that show the far end and the start of the content.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setZoomScale(float scale);
    float getZoomScale() const;

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    // Sets the container's size. The layer's own content size is the view
    // size, so that its anchor and bounding box are the view's; read the
    // scrolled content's size with getContainerSize.
    void setContentSize(const Size& size) override;
    const Size& getContainerSize() const;
    Node* getContainer() const { return m_container.get(); }
    void setContainer(Node* container);

    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }
    void setClippingToBounds(bool clipping) { m_clippingToBounds = clipping; }
    bool isClippingToBounds() const { return m_clippingToBounds; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchListener != nullptr; }
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }

    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    // True when the world point lies inside the view rectangle.
    bool viewContainsWorldPoint(const Vec2& worldPoint) const;

    // The touch events of a widget inside the view, which swallows them:
    // the view follows the touch too, and once it moves more than
    // kDragThreshold the widget's touch is cancelled and the view scrolls.
    void interceptChildTouch(ui::Widget::TouchEventType event, ui::Widget* sender, Touch* touch);

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    ScrollView();
    ~ScrollView() override;

    // Runs after every change of the offset; tells the delegate.
    virtual void onContentOffsetChanged();
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // Within the limits; a container smaller than the view goes to the
    // minimum offset (for a vertical view: its top at the view's top).
    Vec2 clampOffset(const Vec2& offset) const;
    // The id of the touch being followed, -1 for none.
    int getTrackedTouchId() const { return m_touchId; }

private:
    bool beginTouch(Touch* touch);
    void moveTouch(Touch* touch, ui::Widget* sender);
    void applyOffset(const Vec2& offset);
    void stopOffsetAnimation();
    void relocateContainer();

    RefPtr<Node> m_container;
    Size m_viewSize;
    Direction m_direction = Direction::BOTH;
    bool m_bounceable = true;
    bool m_clippingToBounds = true;
    bool m_dragging = false;
    bool m_touchMoved = false;
    int m_touchId = -1;
    Vec2 m_touchStart;
    ScrollViewDelegate* m_delegate = nullptr;
    RefPtr<EventListenerTouchOneByOne> m_touchListener;
    bool m_wantsTouch = false;
    // Animated offset.
    bool m_animating = false;
    Vec2 m_animationFrom;
    Vec2 m_animationTo;
    float m_animationElapsed = 0.0f;
    float m_animationDuration = 0.0f;
};

}  // namespace extension
}  // namespace eng
