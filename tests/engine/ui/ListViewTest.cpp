/*
 * Checks how a list stacks its items and how touches scroll it. Items sit in an inner container
 * that can be longer than the list, and scrolling moves that container. In a vertical list, its y
 * runs from the list height minus the content height, where the top shows, up to 0, where the
 * bottom shows. Tests call refreshView() after adding items, so that sizes and positions are up to
 * date before they are read or touches are injected.
 */
#include <gmock/gmock.h>

#include "ui/ListView.h"
#include "UIFixture.h"

namespace eng {
namespace ui {
namespace {

using testing::ElementsAre;
using T = Widget::TouchEventType;

class ListViewTest : public UIFixture {
protected:
    // A 300 x 300 list with its lower-left corner at (100, 100).
    ListView* makeList() {
        ListView* list = ListView::create();
        list->setContentSize(Size(300, 300));
        list->setPosition(100, 100);
        scene->addChild(list);
        return list;
    }

    // Items take touches by default, so a drag begins on an item and the list has to take it over.
    // The fixed size is needed because the expected positions are computed from it.
    Widget* makeItem(float width, float height, bool touch = true) {
        Widget* item = Widget::create();
        item->ignoreContentAdaptWithSize(false);
        item->setContentSize(Size(width, height));
        item->setTouchEnabled(touch);
        return item;
    }
};

TEST_F(ListViewTest, StacksItemsWithMarginAndGravity) {
    struct Case {
        ListView::Gravity gravity;
        float centreX;
    } cases[] = {
        {ListView::Gravity::CENTER_HORIZONTAL, 150},
        {ListView::Gravity::LEFT, 100},
        {ListView::Gravity::RIGHT, 200},
    };
    for (const Case& c : cases) {
        ListView* list = makeList();
        list->setItemsMargin(10);
        list->setGravity(c.gravity);
        for (int i = 0; i < 3; ++i) list->pushBackCustomItem(makeItem(200, 100));
        list->refreshView();
        // Three items and the two gaps between them give 3 * 100 + 2 * 10 = 320.
        EXPECT_EQ(list->getInnerContainerSize(), Size(300, 320));
        ASSERT_EQ(list->getItems().size(), 3u);
        // Centres are measured from the bottom of the container, so the first item is highest: 320
        // - 50 = 270, and each next one is 110 lower.
        const float expectedY[] = {270, 160, 50};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(list->getItem(static_cast<ssize_t>(i))->getPosition(), Vec2(c.centreX, expectedY[i]))
                << static_cast<int>(c.gravity) << " item " << i;
        }
        // The top shows first.
        EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -20));
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, HorizontalListRunsLeftToRight) {
    ListView* list = makeList();
    list->setDirection(ListView::Direction::HORIZONTAL);
    list->setGravity(ListView::Gravity::BOTTOM);
    list->pushBackCustomItem(makeItem(200, 100));
    list->pushBackCustomItem(makeItem(150, 100));
    list->refreshView();
    EXPECT_EQ(list->getInnerContainerSize(), Size(350, 300));
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(100, 50));
    // The second item starts at 200, so its centre is at 200 + 150 / 2 = 275.
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(275, 50));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ListViewTest, ADragPastTenPointsCancelsTheItemAndScrolls) {
    ListView* list = makeList();
    for (int i = 0; i < 10; ++i) list->pushBackCustomItem(makeItem(300, 100));
    list->refreshView();
    ASSERT_EQ(list->getInnerContainerPosition(), Vec2(0, -700));
    // The reference is taken before the touches and read after them, so it must stay a reference;
    // a copy would miss the later events. The item lies at 900 to 1000 in the container, which
    // gives 100 - 700 + 900 = 300 in the world.
    auto& first = record(list->getItem(0));  // world y 300..400

    input()->injectTouchBegan(1, 250, 350);
    input()->injectTouchMoved(1, 250, 355);
    EXPECT_THAT(first, ElementsAre(T::BEGAN, T::MOVED));
    EXPECT_EQ(list->getInnerContainerPosition().y, -700) << "no scroll within 10 points";

    // The finger is now 15 points from its start, past the limit. The list scrolls by the last
    // move alone, 365 - 355 = 10, so the points travelled before the takeover aren't made up for.
    input()->injectTouchMoved(1, 250, 365);
    EXPECT_THAT(first, ElementsAre(T::BEGAN, T::MOVED, T::CANCELED));
    EXPECT_TRUE(list->isDragging());
    EXPECT_EQ(list->getInnerContainerPosition().y, -690);

    input()->injectTouchMoved(1, 250, 400);
    input()->injectTouchEnded(1, 250, 400);
    EXPECT_THAT(first, ElementsAre(T::BEGAN, T::MOVED, T::CANCELED)) << "nothing after the cancel";
    // The last move adds 400 - 365 = 35 to -690; lifting the finger at the same place adds
    // nothing.
    EXPECT_EQ(list->getInnerContainerPosition().y, -655);
    EXPECT_FALSE(list->isDragging());
    EXPECT_FALSE(list->getItem(0)->isHighlighted());
}

TEST_F(ListViewTest, AShortDragStillEndsOnTheItem) {
    ListView* list = makeList();
    for (int i = 0; i < 10; ++i) list->pushBackCustomItem(makeItem(300, 100));
    list->refreshView();
    auto& first = record(list->getItem(0));
    input()->injectTouchBegan(1, 250, 350);
    // The limit itself still belongs to the item, so the comparison must be strictly greater than
    // 10.
    input()->injectTouchMoved(1, 250, 360);  // exactly 10 points
    input()->injectTouchEnded(1, 250, 360);
    EXPECT_THAT(first, ElementsAre(T::BEGAN, T::MOVED, T::ENDED));
    EXPECT_EQ(list->getInnerContainerPosition().y, -700);
}

TEST_F(ListViewTest, DraggingStopsAtTheEndsWithoutBounce) {
    ListView* list = makeList();
    for (int i = 0; i < 4; ++i) list->pushBackCustomItem(makeItem(300, 100));
    list->refreshView();
    // Down past the top: stays at the top.
    input()->drag(Vec2(250, 350), Vec2(250, 150), 10);
    // Four items make 400 points of content in a 300 point list, so y can range from -100 to 0.
    EXPECT_EQ(list->getInnerContainerPosition().y, -100);
    // Up past the bottom: stops at the bottom.
    input()->drag(Vec2(250, 150), Vec2(250, 390), 10);
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);

    list->setBounceEnabled(true);
    input()->injectTouchBegan(1, 250, 150);
    input()->injectTouchMoved(1, 250, 170);
    input()->injectTouchMoved(1, 250, 220);
    EXPECT_GT(list->getInnerContainerPosition().y, 0) << "bounce follows the finger past the end";
    input()->injectTouchEnded(1, 250, 220);
    // No frame runs between the release and this check, so the return must happen at once and not
    // as an animation.
    EXPECT_EQ(list->getInnerContainerPosition().y, 0) << "and jumps back on release";
}

TEST_F(ListViewTest, TheScrollPositionSurvivesHidingAndRelayout) {
    ListView* list = makeList();
    for (int i = 0; i < 10; ++i) list->pushBackCustomItem(makeItem(300, 100));
    list->refreshView();
    // Dragging up raises the container and moves the view away from the top.
    input()->drag(Vec2(250, 150), Vec2(250, 350), 20);
    const float scrolled = list->getInnerContainerPosition().y;
    ASSERT_GT(scrolled, -700);

    list->setVisible(false);
    step();
    list->setVisible(true);
    step();
    EXPECT_EQ(list->getInnerContainerPosition().y, scrolled);

    // One more item at the end: the same distance from the top stays.
    list->pushBackCustomItem(makeItem(300, 100));
    list->refreshView();
    // The distance from the top is y + content height - 300. The content grows from 1000 to 1100,
    // so y must drop by 100 to keep that distance.
    EXPECT_EQ(list->getInnerContainerPosition().y, scrolled - 100);
    EXPECT_EQ(list->getInnerContainerSize().height, 1100);

    list->removeAllItems();
    list->refreshView();
    EXPECT_TRUE(list->getItems().empty());
    // The items must leave the container as well as the item list, or they would still be drawn.
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
}

}  // namespace
}  // namespace ui
}  // namespace eng
