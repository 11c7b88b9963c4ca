#pragma once
// The base of every UI widget: a node with a name and tag (from Node),
// touch handling with widget touch events, an enabled and a bright state,
// size adaptation to the widget's own picture, and a layout parameter for
// its parent Layout.
//
// A widget is hit by a touch when its touch is enabled, it is enabled, it
// and all its ancestors are visible, and the point lies inside its content
// rectangle and inside every clipping ancestor. Opacity plays no part, so a
// fully transparent widget still catches touches. A touch-enabled widget
// swallows the touches it claims unless told otherwise.

#include <functional>
#include <string>

#include "core/Node.h"
#include "object/RefPtr.h"
#include "ui/LayoutParameter.h"
#include "ui/UITypes.h"

namespace eng {

class EventListenerTouchOneByOne;
class Event;
class Touch;

namespace ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    enum class BrightStyle { NONE = -1, NORMAL = 0, HIGHLIGHT = 1 };
    using TextureResType = ui::TextureResType;
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using SEL_TouchEvent = void (Ref::*)(Ref*, TouchEventType);

    static Widget* create();
    bool init() override;

    // ----- touch
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return m_swallowTouches; }
    // The callback gets every event of a touch this widget claimed: BEGAN,
    // MOVED while it moves, then ENDED when released inside the widget or
    // CANCELED when released outside or cancelled.
    void addTouchEventListener(const ccWidgetTouchCallback& callback);
    void addTouchEventListener(Ref* target, SEL_TouchEvent selector);
    // Hit test of a world point against the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // True when every clipping ancestor contains the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // True when this widget and all its ancestors are visible.
    bool isAncestorsVisible() const;
    // Whether a touch at the world point would be claimed now.
    bool isHitBy(const Vec2& worldPoint) const;
    // Let scroll-view ancestors see this widget's touches (default true).
    void setPropagateTouchEvents(bool propagate) { m_propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return m_propagateTouchEvents; }
    // Ends the current touch with CANCELED; its later moves and its end are
    // ignored. A scrolling ancestor calls it when a drag starts.
    void cancelCurrentTouch();
    bool isTouchInProgress() const { return m_touchInProgress; }
    const Vec2& getTouchBeganPosition() const { return m_touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return m_touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return m_touchEndPosition; }

    // ----- states
    // Disabled: takes no touches and shows the disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Not bright: the disabled look only; touches still work.
    void setBright(bool bright);
    bool isBright() const { return m_bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return m_brightStyle; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    // ----- size
    // True: the content size follows the widget's picture or text; false:
    // the size given by setContentSize holds and the picture is fitted.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }
    void setContentSize(const Size& size) override;
    // The size of the widget's own picture or text.
    virtual Size getVirtualRendererSize() const { return getContentSize(); }

    // ----- look
    virtual void setFlippedX(bool flipped);
    virtual void setFlippedY(bool flipped);
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    // ----- layout
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter() const { return m_layoutParameter.get(); }
    // Asks the parent Layout (or this one) to lay out again before drawing.
    virtual void requestDoLayout();

    // A scroll-view ancestor sees the touch events of the widgets inside it
    // through this (the default passes them further up).
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);

    void onEnter() override;
    void onExit() override;
    // Cleanup drops the touch listener with the node's other listeners; a
    // touch-enabled widget that enters a scene again gets a new one, so a
    // subtree moved to another parent keeps working.
    void cleanup() override;

protected:
    Widget();
    ~Widget() override;

    // Look changes; subclasses show the matching picture.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // Called after the content size changed.
    virtual void onSizeChanged() {}
    // With content adaptation on, the size becomes the picture's size.
    void updateContentSizeWithRenderer();

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void fireTouchEvent(TouchEventType event);
    void propagateTouchEvent(TouchEventType event, Touch* touch);
    // The scrolling ancestor nearest to this widget (a ui scroll view or
    // an extension scroll view), if any.
    Node* findScrollingAncestor() const;
    void forwardToScrollingAncestor(TouchEventType event, Widget* sender, Touch* touch) const;
    // True for the widgets that scroll their content (scroll views).
    virtual bool isScrollContainer() const { return false; }

    // Draws an internal picture node as if it were this widget's child,
    // with this widget's displayed colour and opacity, name and tag.
    void visitRenderer(Node* rendererNode, Renderer* renderer, const Mat4& transform, uint32_t flags);

    Size m_customSize;

private:
    void updateLook();
    void registerTouchListener();
    void unregisterTouchListener();

    bool m_touchEnabled = false;
    bool m_swallowTouches = true;
    bool m_propagateTouchEvents = true;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlighted = false;
    bool m_ignoreSize = false;
    bool m_flippedX = false;
    bool m_flippedY = false;
    bool m_touchInProgress = false;
    // After a scrolling ancestor cancelled the touch, its moves and its end
    // still go to that ancestor.
    bool m_forwardingToParent = false;
    BrightStyle m_brightStyle = BrightStyle::NONE;
    Vec2 m_touchBeganPosition;
    Vec2 m_touchMovePosition;
    Vec2 m_touchEndPosition;
    ccWidgetTouchCallback m_touchCallback;
    RefPtr<EventListenerTouchOneByOne> m_touchListener;
    RefPtr<LayoutParameter> m_layoutParameter;
};

}  // namespace ui
}  // namespace eng
