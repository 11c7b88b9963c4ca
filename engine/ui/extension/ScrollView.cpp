/*
 * Scrolls a container node under a fixed view rectangle; the container's position is the offset.
 * Touches reach beginTouch and moveTouch from the view's own listener or, through
 * interceptChildTouch, from widgets inside it, and m_touchId limits them to one followed touch at
 * a time. Drags, timed moves and corrections end in applyOffset, which moves the container and
 * then calls the virtual onContentOffsetChanged, where a derived class can react before the
 * delegate is told. Initialisation must leave a container in place, because the limits and
 * applyOffset rely on it.
 */
#include "ui/extension/ScrollView.h"

#include <algorithm>

#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/Renderer.h"
#include "ui/ClipCommands.h"
#include "core/Touch.h"
#include "ui/WidgetFactory.h"

namespace eng {
namespace extension {

namespace {
const char* const kAnimationKey = "scroll_view_offset_animation";
}

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() {
    // The listener's callbacks capture this, so it must not stay registered once the view is gone.
    if (m_touchListener) getEventDispatcher()->removeEventListener(m_touchListener.get());
}

ScrollView* ScrollView::create() {
    return ui::finishCreate(new ScrollView(), [](ScrollView* s) { return s->init(); });
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return ui::finishCreate(new ScrollView(), [&](ScrollView* s) { return s->initWithViewSize(viewSize, container); });
}

bool ScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    setContainer(container ? container : Layer::create());
    // setContainer ignores null, so a failed Layer::create leaves m_container empty and ends up
    // here.
    if (!m_container) return false;
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == m_container) return;
    if (m_container) removeChild(m_container.get(), true);
    m_container.reset(container);
    // With the bottom left corner as anchor, the position is directly the scroll offset and
    // zooming keeps that corner in place.
    m_container->ignoreAnchorPointForPosition(false);
    m_container->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    m_container->setPosition(Vec2::ZERO);
    addChild(m_container.get());
}

void ScrollView::setViewSize(const Size& size) {
    m_viewSize = size;
    // Names the base version, since this class's own setContentSize would resize the container
    // instead.
    Layer::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (m_container) m_container->setContentSize(size);
}

const Size& ScrollView::getContainerSize() const { return m_container ? m_container->getContentSize() : Size::ZERO; }

// ----- offset

Vec2 ScrollView::getContentOffset() const { return m_container ? m_container->getPosition() : Vec2::ZERO; }

// A view 200 high over content 500 high gives -300 at scale 1 and -800 at scale 2. Content smaller
// than the view gives a positive value, above maxContainerOffset.
Vec2 ScrollView::minContainerOffset() const {
    const Size& size = m_container->getContentSize();
    return Vec2(m_viewSize.width - size.width * m_container->getScaleX(),
                m_viewSize.height - size.height * m_container->getScaleY());
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2::ZERO; }

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    // The minimum is applied last so that it wins for small content: with lo 100, hi 0 and offset
    // 30 the inner min gives 0 and the outer max 100. std::clamp would not do, as it requires lo
    // <= hi.
    return Vec2(std::max(lo.x, std::min(hi.x, offset.x)), std::max(lo.y, std::min(hi.y, offset.y)));
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    // A running animation would overwrite this offset on its next frame.
    stopOffsetAnimation();
    applyOffset(m_bounceable ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    if (duration <= 0.0f) {
        setContentOffset(offset, false);
        return;
    }
    m_animating = true;
    // The callback reads its start, target and times from members, so a second call during a move
    // goes on from the present offset to the new target.
    m_animationFrom = getContentOffset();
    m_animationTo = m_bounceable ? offset : clampOffset(offset);
    m_animationElapsed = 0.0f;
    m_animationDuration = duration;
    schedule(
        [this](float dt) {
            m_animationElapsed += dt;
            // The cap keeps a long frame from overshooting: moving from 0 to -300 in 0.15 s, an
            // elapsed 0.05 s gives -100 and 0.2 s gives -300.
            const float t = std::min(1.0f, m_animationElapsed / m_animationDuration);
            // Stopped before the offset is applied, so that an animation the delegate starts from
            // scrollViewDidScroll is not stopped along with this one.
            if (t >= 1.0f) stopOffsetAnimation();
            applyOffset(m_animationFrom + (m_animationTo - m_animationFrom) * t);
        },
        kAnimationKey);
}

void ScrollView::stopOffsetAnimation() {
    if (!m_animating) return;
    m_animating = false;
    unschedule(kAnimationKey);
}

void ScrollView::applyOffset(const Vec2& offset) {
    m_container->setPosition(offset);
    onContentOffsetChanged();
}

void ScrollView::onContentOffsetChanged() {
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void ScrollView::relocateContainer() {
    const Vec2 offset = getContentOffset();
    const Vec2 inside = clampOffset(offset);
    if (inside != offset) applyOffset(inside);
}

void ScrollView::setZoomScale(float scale) {
    if (!m_container || scale == m_container->getScale()) return;
    m_container->setScale(scale);
    if (m_delegate) m_delegate->scrollViewDidZoom(this);
    // The limits depend on the scale, so the correction follows setScale; the delegate's zoom call
    // still sees the uncorrected offset.
    relocateContainer();
}

float ScrollView::getZoomScale() const { return m_container ? m_container->getScale() : 1.0f; }

// ----- touch

void ScrollView::setTouchEnabled(bool enabled) {
    // Remembered apart from the listener, which cleanup drops, so that onEnter knows whether to
    // make a new one.
    m_wantsTouch = enabled;
    if (enabled && !m_touchListener) {
        m_touchListener.reset(EventListenerTouchOneByOne::create());
        m_touchListener->setSwallowTouches(false);
        m_touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        m_touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        m_touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        m_touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener.get(), this);
    } else if (!enabled && m_touchListener) {
        getEventDispatcher()->removeEventListener(m_touchListener.get());
        m_touchListener = nullptr;
        m_dragging = false;
        // A stale id would make beginTouch refuse later touches.
        m_touchId = -1;
    }
}

bool ScrollView::viewContainsWorldPoint(const Vec2& worldPoint) const {
    return Rect(Vec2::ZERO, m_viewSize).containsPoint(convertToNodeSpace(worldPoint));
}

bool ScrollView::onTouchBegan(Touch* touch, Event* /*event*/) { return beginTouch(touch); }

bool ScrollView::beginTouch(Touch* touch) {
    // Refuses a second finger while one is followed. The listener check also turns away touches
    // forwarded by interceptChildTouch while touch is disabled.
    if (m_touchId != -1 || !m_touchListener) return false;
    for (const Node* p = this; p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    if (!viewContainsWorldPoint(touch->getLocation())) return false;
    stopOffsetAnimation();
    m_touchId = touch->getId();
    m_touchStart = touch->getLocation();
    m_touchMoved = false;
    m_dragging = true;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* /*event*/) { moveTouch(touch, nullptr); }

void ScrollView::moveTouch(Touch* touch, ui::Widget* sender) {
    if (touch->getId() != m_touchId) return;
    if (!m_touchMoved) {
        // Movement below the threshold is not made up for later: a finger going from 0 to 6 and
        // then to 12 starts the drag at 12, and the content moves by 6.
        if (touch->getLocation().distance(m_touchStart) <= kDragThreshold) return;
        m_touchMoved = true;
        // A drag that began on a widget inside the view is the view's now.
        if (sender) sender->cancelCurrentTouch();
    }
    if (m_direction == Direction::NONE) return;
    // Both points are converted because the offset is in the view's own units; in a view drawn at
    // scale 2, 20 points of finger travel scroll by 10.
    const Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    Vec2 offset = getContentOffset();
    if (m_direction != Direction::VERTICAL) offset.x += delta.x;
    if (m_direction != Direction::HORIZONTAL) offset.y += delta.y;
    applyOffset(m_bounceable ? offset : clampOffset(offset));
}

void ScrollView::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (touch->getId() != m_touchId) return;
    m_touchId = -1;
    m_dragging = false;
    relocateContainer();
}

void ScrollView::interceptChildTouch(ui::Widget::TouchEventType event, ui::Widget* sender, Touch* touch) {
    using T = ui::Widget::TouchEventType;
    switch (event) {
    case T::BEGAN:
        // The result can be dropped: a refused touch never becomes m_touchId, so its later events
        // are ignored.
        beginTouch(touch);
        break;
    case T::MOVED:
        moveTouch(touch, sender);
        break;
    case T::ENDED:
        onTouchEnded(touch, nullptr);
        break;
    case T::CANCELED:
        onTouchCancelled(touch, nullptr);
        break;
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void ScrollView::onEnter() {
    if (m_wantsTouch && !m_touchListener) setTouchEnabled(true);
    Layer::onEnter();
}

void ScrollView::onExit() {
    stopOffsetAnimation();
    m_touchId = -1;
    m_dragging = false;
    Layer::onExit();
}

void ScrollView::cleanup() {
    Layer::cleanup();
    // The dispatcher has dropped the listener; entering again makes a new one.
    m_touchListener = nullptr;
}

// ----- drawing

void ScrollView::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    if (!m_clippingToBounds || !renderer) {
        Layer::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // parentTransform stops at the parent, so the view's own transform has to be added.
    const Rect clip = (parentTransform * getNodeToParentTransform()).transformRect(Rect(Vec2::ZERO, m_viewSize));
    ui::ClipCommands::begin(renderer, clip, getGlobalZOrder());
    Layer::visit(renderer, parentTransform, parentFlags);
    ui::ClipCommands::end(renderer, getGlobalZOrder());
}

}  // namespace extension
}  // namespace eng
