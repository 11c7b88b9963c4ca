/*
 * Gives widgets their touch handling, their normal, pressed and disabled looks, and their size
 * rules. A touch listener feeds the onTouch methods, which report first to the nearest scrolling
 * ancestor and then to the widget's own callback, so that the ancestor can take the touch over
 * through cancelCurrentTouch. m_touchInProgress and m_forwardingToParent record who the rest of
 * the touch belongs to. State changes end in updateLook, which picks one of three hooks, and size
 * changes end in onSizeChanged, where subclasses refit their picture.
 */
#include "ui/Widget.h"

#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/Touch.h"
#include "ui/Layout.h"
#include "ui/extension/ScrollView.h"
#include "ui/WidgetFactory.h"

namespace eng {
namespace ui {

Widget::Widget() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

// The listener's lambdas hold a bare this, so the listener must be gone before the widget is.
Widget::~Widget() { unregisterTouchListener(); }

Widget* Widget::create() {
    return finishCreate(new Widget(), [](Widget* w) { return w->init(); });
}

bool Widget::init() {
    if (!Node::init()) return false;
    updateLook();
    return true;
}

// ----- touch

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled) return;
    m_touchEnabled = enabled;
    if (enabled) {
        registerTouchListener();
        return;
    }
    unregisterTouchListener();
    // The touch is dropped without a CANCELED callback; only the pressed look is undone.
    if (m_highlighted) setHighlighted(false);
}

void Widget::registerTouchListener() {
    if (m_touchListener) return;
    m_touchListener.reset(EventListenerTouchOneByOne::create());
    m_touchListener->setSwallowTouches(m_swallowTouches);
    m_touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    m_touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    m_touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    m_touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener.get(), this);
}

void Widget::unregisterTouchListener() {
    if (!m_touchListener) return;
    getEventDispatcher()->removeEventListener(m_touchListener.get());
    m_touchListener = nullptr;
    m_touchInProgress = false;
}

void Widget::setSwallowTouches(bool swallow) {
    // Remembered even when there is no listener yet; registerTouchListener applies it to the one
    // it makes.
    m_swallowTouches = swallow;
    if (m_touchListener) m_touchListener->setSwallowTouches(swallow);
}

void Widget::addTouchEventListener(const ccWidgetTouchCallback& callback) { m_touchCallback = callback; }

void Widget::addTouchEventListener(Ref* target, SEL_TouchEvent selector) {
    if (!target || !selector) {
        m_touchCallback = nullptr;
        return;
    }
    // The lambda keeps a plain pointer, so target has to outlive this callback or the callback be
    // cleared first.
    m_touchCallback = [target, selector](Ref* sender, TouchEventType type) { (target->*selector)(sender, type); };
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // The point is brought into the widget's own space, so the test follows the widget's rotation
    // and scale.
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2::ZERO, getContentSize()).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (const Node* p = getParent(); p; p = p->getParent()) {
        if (const auto* layout = dynamic_cast<const Layout*>(p)) {
            // An ancestor that does not clip is passed over and the climb goes on towards the
            // root.
            if (layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
        } else if (const auto* scroll = dynamic_cast<const extension::ScrollView*>(p)) {
            if (scroll->isClippingToBounds() && !scroll->viewContainsWorldPoint(worldPoint)) return false;
        }
    }
    return true;
}

bool Widget::isAncestorsVisible() const {
    for (const Node* p = this; p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}

bool Widget::isHitBy(const Vec2& worldPoint) const {
    return m_touchEnabled && m_enabled && isAncestorsVisible() && hitTest(worldPoint) &&
           isClippingParentContainsPoint(worldPoint);
}

bool Widget::onTouchBegan(Touch* touch, Event* /*event*/) {
    const Vec2 point = touch->getLocation();
    // Returning false leaves the touch unclaimed, so its later events do not come to this widget.
    if (!isRunning() || !isHitBy(point)) return false;
    m_touchInProgress = true;
    m_forwardingToParent = false;
    m_touchBeganPosition = point;
    m_touchMovePosition = point;
    setHighlighted(true);
    // Keep this widget alive through callbacks that may remove it.
    const RefPtr<Widget> alive(this);
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    // The ancestor may have called cancelCurrentTouch during propagation; CANCELED has then
    // already gone out and BEGAN must not follow it. The touch stays claimed all the same, so that
    // its later moves can be forwarded.
    if (m_touchInProgress) fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (!m_touchInProgress) {
        if (m_forwardingToParent) propagateTouchEvent(TouchEventType::MOVED, touch);
        return;
    }
    m_touchMovePosition = touch->getLocation();
    // Sliding off the widget drops the pressed look and sliding back restores it, while the touch
    // stays with the widget.
    setHighlighted(hitTest(m_touchMovePosition));
    const RefPtr<Widget> alive(this);
    propagateTouchEvent(TouchEventType::MOVED, touch);
    if (m_touchInProgress) fireTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (!m_touchInProgress) {
        if (m_forwardingToParent) {
            m_forwardingToParent = false;
            propagateTouchEvent(TouchEventType::ENDED, touch);
        }
        return;
    }
    // Cleared before the callbacks, so a cancelCurrentTouch from inside one returns at once and
    // the touch closes with a single ENDED or CANCELED.
    m_touchInProgress = false;
    m_touchEndPosition = touch->getLocation();
    // Judged before the callbacks below run, since they can move the widget or its clipping
    // ancestors.
    const bool inside = hitTest(m_touchEndPosition) && isClippingParentContainsPoint(m_touchEndPosition);
    const RefPtr<Widget> alive(this);
    propagateTouchEvent(TouchEventType::ENDED, touch);
    setHighlighted(false);
    fireTouchEvent(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event* /*event*/) {
    if (!m_touchInProgress) {
        if (m_forwardingToParent) {
            m_forwardingToParent = false;
            propagateTouchEvent(TouchEventType::CANCELED, touch);
        }
        return;
    }
    m_touchInProgress = false;
    m_touchEndPosition = touch->getLocation();
    const RefPtr<Widget> alive(this);
    propagateTouchEvent(TouchEventType::CANCELED, touch);
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
}

void Widget::cancelCurrentTouch() {
    if (!m_touchInProgress) return;
    // The flag falls before the callback, so a nested call does nothing. m_forwardingToParent then
    // sends the remaining moves and the end to the scrolling ancestor and no longer to this
    // widget's callback.
    m_touchInProgress = false;
    m_forwardingToParent = true;
    setHighlighted(false);
    const RefPtr<Widget> alive(this);
    fireTouchEvent(TouchEventType::CANCELED);
}

void Widget::fireTouchEvent(TouchEventType event) {
    if (m_touchCallback) {
        // A copy: the callback may replace itself.
        ccWidgetTouchCallback callback = m_touchCallback;
        callback(this, event);
    }
}

Node* Widget::findScrollingAncestor() const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* widget = dynamic_cast<Widget*>(p);
        // Two kinds of scroller count, a widget that says it scrolls and an extension scroll view;
        // whichever is met first on the way up wins.
        if (widget && widget->isScrollContainer()) return widget;
        if (dynamic_cast<extension::ScrollView*>(p)) return p;
    }
    return nullptr;
}

void Widget::forwardToScrollingAncestor(TouchEventType event, Widget* sender, Touch* touch) const {
    Node* scroller = findScrollingAncestor();
    if (auto* widget = dynamic_cast<Widget*>(scroller)) {
        // sender stays the widget that was touched, even when a container passes the event further
        // up.
        widget->interceptTouchEvent(event, sender, touch);
    } else if (auto* view = dynamic_cast<extension::ScrollView*>(scroller)) {
        view->interceptChildTouch(event, sender, touch);
    }
}

void Widget::propagateTouchEvent(TouchEventType event, Touch* touch) {
    if (m_propagateTouchEvents) forwardToScrollingAncestor(event, this, touch);
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // A container with propagation off ends the chain here, whatever the sender's own setting.
    if (m_propagateTouchEvents) forwardToScrollingAncestor(event, sender, touch);
}

void Widget::onEnter() {
    if (m_touchEnabled && !m_touchListener) registerTouchListener();
    Node::onEnter();
}

void Widget::cleanup() {
    Node::cleanup();
    // The dispatcher has already dropped the listener.
    m_touchListener = nullptr;
    m_touchInProgress = false;
}

void Widget::onExit() {
    // A widget leaving the scene mid-touch will not see the touch end.
    m_touchInProgress = false;
    // With both flags cleared, later events of this touch are ignored. The callback gets no
    // CANCELED.
    m_forwardingToParent = false;
    if (m_highlighted) setHighlighted(false);
    Node::onExit();
}

// ----- states

void Widget::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) {
        // A touch in progress ends here: nothing stays pressed.
        m_touchInProgress = false;
        if (m_highlighted) {
            // Set directly instead of through setHighlighted, so updateLook runs just once, below.
            m_highlighted = false;
            m_brightStyle = BrightStyle::NORMAL;
        }
    }
    updateLook();
}

void Widget::setBright(bool bright) {
    m_bright = bright;
    // NONE and NORMAL show the same look in updateLook; this settles what getBrightStyle reports.
    if (bright && m_brightStyle == BrightStyle::NONE) m_brightStyle = BrightStyle::NORMAL;
    updateLook();
}

void Widget::setBrightStyle(BrightStyle style) {
    // m_highlighted is left alone, so setHighlighted(false) on a widget that is not highlighted
    // returns early and does not undo a HIGHLIGHT set here.
    m_brightStyle = style;
    updateLook();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted) return;
    m_highlighted = highlighted;
    m_brightStyle = highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL;
    updateLook();
}

void Widget::updateLook() {
    // The disabled look outranks the pressed one: with m_bright false a HIGHLIGHT style stays
    // stored, and it shows again once an enabled widget is made bright.
    if (!m_enabled || !m_bright) {
        onPressStateChangedToDisabled();
    } else if (m_brightStyle == BrightStyle::HIGHLIGHT) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

// ----- size

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    m_ignoreSize = ignore;
    if (ignore) {
        updateContentSizeWithRenderer();
    } else {
        Node::setContentSize(m_customSize);
        onSizeChanged();
    }
}

void Widget::setContentSize(const Size& size) {
    m_customSize = size;
    // With adaptation on, the request is stored but not applied: asking for 200 by 50 on a text
    // measuring 80 by 20 gives 80 by 20, and switching adaptation off next brings out the 200 by
    // 50. If updateContentSizeWithRenderer runs in between, the stored size becomes the measured
    // one.
    if (m_ignoreSize) {
        Node::setContentSize(getVirtualRendererSize());
    } else {
        Node::setContentSize(size);
    }
    onSizeChanged();
}

void Widget::updateContentSizeWithRenderer() {
    if (m_ignoreSize) {
        // Switching adaptation off later keeps this size until one is set.
        m_customSize = getVirtualRendererSize();
        Node::setContentSize(m_customSize);
    } else {
        Node::setContentSize(m_customSize);
    }
    // Runs even when the size is the same, because a replaced picture still has to be positioned.
    onSizeChanged();
}

// ----- look, layout

void Widget::setFlippedX(bool flipped) { m_flippedX = flipped; }
void Widget::setFlippedY(bool flipped) { m_flippedY = flipped; }

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    if (parameter == m_layoutParameter) return;
    m_layoutParameter.reset(parameter);
    requestDoLayout();
}

void Widget::requestDoLayout() {
    // Only the direct parent is asked; if it is not a Layout, the request ends here.
    if (auto* parent = dynamic_cast<Layout*>(getParent())) parent->requestDoLayout();
}

void Widget::visitRenderer(Node* rendererNode, Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // A widget without a picture passes null and draws nothing here.
    if (!rendererNode) return;
    // The picture has no parent to inherit from, so the widget's displayed opacity and colour are
    // copied onto it at each draw.
    rendererNode->setOpacity(getDisplayedOpacity());
    rendererNode->setColor(getDisplayedColor());
    // Draw records of the picture carry the widget's name and tag.
    rendererNode->setName(getName());
    rendererNode->setTag(getTag());
    rendererNode->visit(renderer, transform, flags);
}

}  // namespace ui
}  // namespace eng
