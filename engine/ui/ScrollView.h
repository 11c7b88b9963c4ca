#pragma once
// A widget that shows a window onto a larger inner container and scrolls it
// by dragging. Children added to the scroll view go into the container. The
// container's lower-left corner sits at its position; at the start the top
// (vertical) or left (horizontal) edge of the content shows.
//
// A drag that starts on a touch-enabled widget inside the view takes over
// once it has moved more than 10 points: that widget's touch ends with
// CANCELED and the view scrolls. There is no inertia; with bounce on, the
// content follows the finger past its ends and jumps back on release.

#include "ui/Layout.h"

namespace eng {
namespace ui {

class ScrollView : public Layout {
public:
    using Direction = ScrollDirection;
    // Movement in points after which a touch counts as a drag.
    static constexpr float kDragThreshold = 10.0f;

    static ScrollView* create();
    bool init() override;

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return m_direction; }
    void setBounceEnabled(bool enabled) { m_bounceEnabled = enabled; }
    bool isBounceEnabled() const { return m_bounceEnabled; }

    Layout* getInnerContainer() const { return m_innerContainer; }
    // At least the view's size; the distance scrolled from the top (or
    // left) is kept.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Moves the container; the position is kept within its limits.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    // Container positions at the two ends of each axis.
    Vec2 getMinContainerPosition() const;
    Vec2 getMaxContainerPosition() const;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 = top, 100 = bottom.
    void jumpToPercentVertical(float percent);
    // 0 = left, 100 = right.
    void jumpToPercentHorizontal(float percent);

    bool isDragging() const { return m_dragging; }

    // Children go into the inner container.
    using Layout::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // Direct children of the inner container.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;

    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

protected:
    ScrollView();

    bool isScrollContainer() const override { return true; }
    void onSizeChanged() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // Scrolled distance from the top (vertical) and from the left.
    float scrolledFromTop() const;
    float scrolledFromLeft() const;
    // Puts the container so that it is scrolled by these distances.
    void restoreScroll(float fromTop, float fromLeft);

private:
    void beginDrag(Touch* touch);
    void moveDrag(Touch* touch, Widget* sender);
    void endDrag();
    Vec2 clampPosition(const Vec2& position) const;

    Layout* m_innerContainer = nullptr;
    Direction m_direction = Direction::VERTICAL;
    bool m_bounceEnabled = false;
    bool m_tracking = false;
    bool m_dragging = false;
    Vec2 m_dragStart;
};

}  // namespace ui
}  // namespace eng
