/*
 * Scrolls by moving an inner container behind a clipped view. Container positions run from a
 * minimum of view size minus inner size up to zero on each axis; as y points up, the minimum y
 * shows the top and zero shows the bottom. Jumps, resizes and drags work out a position and
 * normally pass it through the same clamp. Touches on the view itself and those reported by
 * widgets inside it feed one shared drag state.
 */
#include "ui/ScrollView.h"

#include <algorithm>

#include "core/Touch.h"
#include "ui/WidgetFactory.h"

namespace eng {
namespace ui {

ScrollView::ScrollView() = default;

ScrollView* ScrollView::create() {
    return finishCreate(new ScrollView(), [](ScrollView* s) { return s->init(); });
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    m_innerContainer = Layout::create();
    if (!m_innerContainer) return false;
    // Calls the base method by name because the container pointer is already set: this class's own
    // addChild would try to add the container to itself.
    Layout::addChild(m_innerContainer, 1, Node::INVALID_TAG);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setDirection(Direction direction) {
    m_direction = direction;
    // Changing the direction also scrolls back to the top left.
    restoreScroll(0.0f, 0.0f);
}

void ScrollView::setInnerContainerSize(const Size& size) {
    // The distances are taken before the resize and turned back into a position after it. With a
    // view 100 high and content 300 high, y -150 is 50 from the top; when the content grows to 400
    // the minimum becomes -300 and y becomes -250, still 50 from the top.
    const float fromTop = scrolledFromTop();
    const float fromLeft = scrolledFromLeft();
    const Size view = getContentSize();
    m_innerContainer->setContentSize(Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    restoreScroll(fromTop, fromLeft);
}

const Size& ScrollView::getInnerContainerSize() const { return m_innerContainer->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return m_innerContainer->getPosition(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    m_innerContainer->setPosition(clampPosition(position));
}

Vec2 ScrollView::getMinContainerPosition() const {
    const Size view = getContentSize();
    const Size inner = m_innerContainer->getContentSize();
    // Capped at zero so that the lower limit cannot pass the upper one, which std::clamp requires,
    // even if the container is smaller than the view.
    return Vec2(std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height));
}

Vec2 ScrollView::getMaxContainerPosition() const { return Vec2::ZERO; }

Vec2 ScrollView::clampPosition(const Vec2& position) const {
    const Vec2 lo = getMinContainerPosition();
    const Vec2 hi = getMaxContainerPosition();
    return Vec2(std::clamp(position.x, lo.x, hi.x), std::clamp(position.y, lo.y, hi.y));
}

float ScrollView::scrolledFromTop() const { return getInnerContainerPosition().y - getMinContainerPosition().y; }

float ScrollView::scrolledFromLeft() const { return -getInnerContainerPosition().x; }

void ScrollView::restoreScroll(float fromTop, float fromLeft) {
    // Inverse of the two distance methods. Distances beyond the content end up at the nearest
    // limit through the clamp.
    setInnerContainerPosition(Vec2(-fromLeft, getMinContainerPosition().y + fromTop));
}

void ScrollView::jumpToTop() { restoreScroll(0.0f, scrolledFromLeft()); }

void ScrollView::jumpToBottom() {
    setInnerContainerPosition(Vec2(getInnerContainerPosition().x, getMaxContainerPosition().y));
}

void ScrollView::jumpToLeft() { restoreScroll(scrolledFromTop(), 0.0f); }

void ScrollView::jumpToRight() {
    setInnerContainerPosition(Vec2(getMinContainerPosition().x, getInnerContainerPosition().y));
}

void ScrollView::jumpToPercentVertical(float percent) {
    // The range is the full distance the content can scroll. With 200 to scroll, 25 percent gives
    // 50 from the top; content that fits the view has range 0 and stays put.
    const float range = -getMinContainerPosition().y;
    restoreScroll(range * std::clamp(percent, 0.0f, 100.0f) / 100.0f, scrolledFromLeft());
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    const float range = -getMinContainerPosition().x;
    restoreScroll(scrolledFromTop(), range * std::clamp(percent, 0.0f, 100.0f) / 100.0f);
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // A size change can arrive before init has created the container.
    if (!m_innerContainer) return;
    // The container never gets smaller than the view.
    setInnerContainerSize(m_innerContainer->getContentSize());
}

// ----- children go to the container

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    // Until the container exists, children are attached to the view itself.
    if (!m_innerContainer) {
        Layout::addChild(child, localZOrder, tag);
        return;
    }
    m_innerContainer->addChild(child, localZOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // The parent decides where to remove from, so a child attached directly to the view can be
    // removed as well.
    if (child && child->getParent() == m_innerContainer)
        m_innerContainer->removeChild(child, cleanup);
    else
        Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    // Empties the container but keeps the container itself, which the other methods rely on.
    if (m_innerContainer) m_innerContainer->removeAllChildrenWithCleanup(cleanup);
}

Node* ScrollView::getChildByName(const std::string& name) const {
    return m_innerContainer ? m_innerContainer->getChildByName(name) : nullptr;
}

Node* ScrollView::getChildByTag(int tag) const {
    return m_innerContainer ? m_innerContainer->getChildByTag(tag) : nullptr;
}

// ----- dragging

void ScrollView::beginDrag(Touch* touch) {
    m_tracking = true;
    m_dragging = false;
    m_dragStart = touch->getLocation();
}

// Does nothing until the touch has moved further than the threshold from its start; exactly 10
// points is not yet a drag. From then on each move shifts the container by the step since the
// previous touch point, so the content does not jump by the distance already covered.
void ScrollView::moveDrag(Touch* touch, Widget* sender) {
    if (!m_tracking) return;
    if (!m_dragging) {
        if (touch->getLocation().distance(m_dragStart) <= kDragThreshold) return;
        m_dragging = true;
        // The widget under the finger loses its touch once, when the drag begins. The view passes
        // itself as sender for its own touches and so does not cancel itself.
        if (sender && sender != this) sender->cancelCurrentTouch();
    }
    // Both points are converted before subtracting, so the step is in the view's own units even
    // when the view is scaled or rotated.
    const Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    Vec2 position = getInnerContainerPosition();
    if (m_direction == Direction::HORIZONTAL || m_direction == Direction::BOTH) position.x += delta.x;
    if (m_direction == Direction::VERTICAL || m_direction == Direction::BOTH) position.y += delta.y;
    // With bounce on, the clamp is bypassed so the content can pass its ends; endDrag brings it
    // back.
    if (m_bounceEnabled)
        m_innerContainer->setPosition(position);
    else
        setInnerContainerPosition(position);
}

void ScrollView::endDrag() {
    m_tracking = false;
    m_dragging = false;
    // Back within the limits after a bounce.
    setInnerContainerPosition(getInnerContainerPosition());
}

// Receives the touches of widgets inside the view and runs them through the same three drag steps
// as the view's own touches.
void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    switch (event) {
    case TouchEventType::BEGAN:
        beginDrag(touch);
        break;
    case TouchEventType::MOVED:
        moveDrag(touch, sender);
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        endDrag();
        break;
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // If the base refuses the touch, no drag is started.
    if (!Layout::onTouchBegan(touch, event)) return false;
    beginDrag(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    moveDrag(touch, this);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    // The drag state is cleared after the base has handled the release, so isDragging still
    // reports the drag during that call.
    endDrag();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    endDrag();
}

}  // namespace ui
}  // namespace eng
