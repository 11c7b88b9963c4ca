/*
 * Checks the extension scroll view's offset arithmetic and the calls it makes to its delegate. An
 * offset is the container's position inside the view: with a tall container it runs from view
 * height minus container height up to 0. Setters, animation frames, drags and the return after a
 * bounce all change that offset, and a recording delegate notes it at each call. The tests compare
 * that list, so they fix the number and order of the calls as well as the final position.
 */
#include <gmock/gmock.h>

#include "core/Layer.h"
#include "ui/extension/ScrollView.h"
#include "UIFixture.h"

namespace eng {
namespace extension {
namespace {

using testing::ElementsAre;

// Records the offset at every call.
class RecordingDelegate : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override {
        // Recorded before the hook runs, because the hook may set the offset and enter this method
        // again; the list then stays in the order in which the offsets were set.
        offsets.push_back(view->getContentOffset());
        if (onScroll) onScroll(view);
    }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }

    std::vector<Vec2> offsets;
    int zooms = 0;
    std::function<void(ScrollView*)> onScroll;
};

class ExtScrollViewTest : public ui::UIFixture {
protected:
    // A 400 x 300 view at (100, 100) onto a 400 x 1000 container.
    ScrollView* makeView() {
        // No container is passed in, yet getContainer() later returns one, so the view supplies
        // its own. The content size set next goes to that container and not to the view.
        ScrollView* view = ScrollView::create(Size(400, 300), nullptr);
        view->setContentSize(Size(400, 1000));
        view->setDirection(ScrollView::Direction::VERTICAL);
        view->setPosition(100, 100);
        view->setDelegate(&delegate);
        scene->addChild(view);
        return view;
    }

    // A member and not a local of makeView(), because the view is given its address and calls it
    // after makeView() has returned.
    RecordingDelegate delegate;
};

TEST_F(ExtScrollViewTest, LimitsFollowTheViewAndTheScaledContainer) {
    ScrollView* view = makeView();
    EXPECT_EQ(view->getContainerSize(), Size(400, 1000));
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(400, 1000));
    // The layer itself is the view: its anchor and box are the view's.
    EXPECT_EQ(view->getContentSize(), Size(400, 300));
    // Vertically 300 - 1000 = -700, and horizontally 400 - 400 = 0, which leaves no room to move
    // sideways.
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -700));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    view->setZoomScale(2.0f);
    EXPECT_EQ(delegate.zooms, 1);
    // Doubled, the container measures 800 x 2000, which gives 400 - 800 = -400 and 300 - 2000 =
    // -1700.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-400, -1700));
}

TEST_F(ExtScrollViewTest, EveryProgrammaticOffsetChangeTellsTheDelegate) {
    ScrollView* view = makeView();
    view->setContentOffset(Vec2(0, -200));
    view->setContentOffset(Vec2(0, -50), false);
    EXPECT_THAT(delegate.offsets, ElementsAre(Vec2(0, -200), Vec2(0, -50)));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -50));

    // Not bounceable: programmatic offsets are held inside the limits.
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, -900));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -700));

    // Animated: one call per frame, ending exactly on the target.
    delegate.offsets.clear();
    view->setContentOffset(Vec2(0, -100), true);
    // Starting the animation moves nothing yet; the first call comes with the first frame.
    EXPECT_TRUE(delegate.offsets.empty());
    // Runs 0.05 longer than the animation so that its end is included.
    director->advance(ScrollView::kAnimationDuration + 0.05f, 0.05f);
    ASSERT_EQ(delegate.offsets.size(), 3u);
    // The way from -700 to -100 is 600 points in three calls, so the first covers 200 and lands on
    // -500. Only the last is compared exactly.
    EXPECT_TRUE(delegate.offsets[0].fuzzyEquals(Vec2(0, -500), 0.01f));
    EXPECT_EQ(delegate.offsets.back(), Vec2(0, -100));
    step();
    EXPECT_EQ(delegate.offsets.size(), 3u) << "the animation has ended";
}

TEST_F(ExtScrollViewTest, DragsAndTheBounceBackTellTheDelegate) {
    ScrollView* view = makeView();
    view->setContentOffset(Vec2(0, -700));
    delegate.offsets.clear();

    input()->injectTouchBegan(1, 300, 200);
    input()->injectTouchMoved(1, 300, 205);  // within the drag threshold
    EXPECT_TRUE(delegate.offsets.empty());
    input()->injectTouchMoved(1, 300, 225);
    input()->injectTouchMoved(1, 310, 265);  // horizontal movement is ignored
    // The first offset is -700 + 20 = -680: movement counts from the last touch point, 205, and
    // not from the start at 200. The next move adds 265 - 225 = 40.
    EXPECT_THAT(delegate.offsets, ElementsAre(Vec2(0, -680), Vec2(0, -640)));
    EXPECT_TRUE(view->isTouchMoved());

    // Down past the start: bounceable views follow, then return on release.
    input()->injectTouchMoved(1, 310, 100);
    // The finger goes from 265 to 100, so -640 - 165 = -805, which is 105 past the limit.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -805));
    input()->injectTouchEnded(1, 310, 100);
    // The return happens within the release itself, with no frame run in between, and it makes one
    // more delegate call.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -700));
    EXPECT_EQ(delegate.offsets.back(), Vec2(0, -700));
    EXPECT_EQ(delegate.offsets.size(), 4u);
}

TEST_F(ExtScrollViewTest, ADelegateMayClampInsideTheCallback) {
    ScrollView* view = makeView();
    int calls = 0;
    // As a map does: outside the limits, set the offset back to the limit.
    delegate.onScroll = [&calls](ScrollView* v) {
        ++calls;
        const Vec2 offset = v->getContentOffset();
        if (offset.y < v->minContainerOffset().y)
            v->setContentOffset(Vec2(0, v->minContainerOffset().y));
        else if (offset.y > v->maxContainerOffset().y)
            v->setContentOffset(Vec2(0, v->maxContainerOffset().y));
    };
    view->setContentOffset(Vec2(0, 250));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // The first call sees 250 and sets 0, which calls the delegate again; the second finds 0
    // inside the limits and changes nothing, so the recursion stops there.
    EXPECT_EQ(calls, 2);
    calls = 0;
    // Five moves of 40 points each push the offset from 0 to 40, past the maximum, and each is set
    // back before the next one.
    input()->drag(Vec2(300, 150), Vec2(300, 350), 5);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(calls, 10) << "five moves past the threshold, each clamped once";
}

TEST_F(ExtScrollViewTest, TouchesAreClaimedInsideTheViewWithoutSwallowing) {
    ScrollView* view = makeView();
    ui::Widget* behind = ui::Widget::create();
    // With adaptation off and the anchor at the origin, the widget keeps the given size and covers
    // the view and the area around it.
    behind->ignoreContentAdaptWithSize(false);
    behind->setContentSize(Size(1280, 720));
    behind->setAnchorPoint(Vec2::ZERO);
    behind->setTouchEnabled(true);
    scene->addChild(behind, -1);
    auto& events = record(behind);

    view->setContentOffset(Vec2(0, -700));
    // Three moves of 20 points add up to 60, so -700 becomes -640.
    input()->drag(Vec2(300, 200), Vec2(300, 260), 3);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -640));
    EXPECT_FALSE(events.empty()) << "the listener behind the view sees the same touch";

    // Outside the view rectangle nothing scrolls.
    delegate.offsets.clear();
    // At x = 50 the drag stays left of the view, which begins at x = 100.
    input()->drag(Vec2(50, 50), Vec2(50, 150), 3);
    EXPECT_TRUE(delegate.offsets.empty());
}

}  // namespace
}  // namespace extension
}  // namespace eng
