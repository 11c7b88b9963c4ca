/*
 * Sends injected touches at buttons and panels and compares the events each widget reports. Every
 * test builds its own widgets under the fixture's scene, attaches a listener and then plays a tap
 * or single touch steps. Together they cover which widget a touch reaches, which event ends it,
 * and what happens when the widget tree changes. The table-driven tests remove their widgets after
 * each case, so that the next case starts with a clear scene.
 */
#include <gmock/gmock.h>

#include "core/InputInjector.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "UIFixture.h"

namespace eng {
namespace ui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using T = Widget::TouchEventType;

class WidgetTouchTest : public UIFixture {
protected:
    // A 100 x 60 button without pictures, centred at (x, y).
    Button* makeTarget(Node* parent, float x, float y) {
        Button* b = Button::create("", "", "");
        // Adapting goes off first, so that the size set next holds instead of one taken from the
        // button's content.
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize(Size(100, 60));
        b->setPosition(x, y);
        parent->addChild(b);
        return b;
    }

    // Places the panel by its lower-left corner, so a child's position counts from rect.origin.
    // Touch is left at its default; a test that needs the panel to take touches turns it on.
    Layout* makePanel(Node* parent, const Rect& rect) {
        Layout* panel = Layout::create();
        panel->setContentSize(rect.size);
        panel->setPosition(rect.origin);
        parent->addChild(panel);
        return panel;
    }
};

// The target spans x 350..450 and y 270..330, edges included, so a release at (450, 330) still
// counts as inside and one at x 451 does not. The point of the touch down decides whether the
// widget follows the touch at all: it then hears of moves outside too, while a touch that began
// elsewhere stays unheard even when it slides in.
TEST_F(WidgetTouchTest, EndedOnlyWhenReleasedInside) {
    struct Move {
        float x, y;
    };
    struct Case {
        const char* what;
        Vec2 begin;
        std::vector<Move> moves;
        Vec2 end;
        // Ends the touch with a system cancel instead of a lift; the widget then reports CANCELED
        // even though the point is inside.
        bool cancel;
        std::vector<T> expected;
    } cases[] = {
        {"tap inside", {400, 300}, {}, {400, 300}, false, {T::BEGAN, T::ENDED}},
        {"move inside, release inside", {400, 300}, {{420, 310}}, {420, 310}, false, {T::BEGAN, T::MOVED, T::ENDED}},
        {"move out, release outside", {400, 300}, {{600, 300}}, {600, 300}, false, {T::BEGAN, T::MOVED, T::CANCELED}},
        {"out and back in",
         {400, 300},
         {{600, 300}, {410, 300}},
         {410, 300},
         false,
         {T::BEGAN, T::MOVED, T::MOVED, T::ENDED}},
        {"released on the far edge", {400, 300}, {}, {450, 330}, false, {T::BEGAN, T::ENDED}},
        {"released just past the edge", {400, 300}, {}, {451, 300}, false, {T::BEGAN, T::CANCELED}},
        {"began outside", {500, 300}, {{400, 300}}, {400, 300}, false, {}},
        {"cancelled by the system", {400, 300}, {}, {400, 300}, true, {T::BEGAN, T::CANCELED}},
    };
    for (const Case& c : cases) {
        Widget* target = makeTarget(scene, 400, 300);
        auto& events = record(target);
        // The steps share touch id 1, which makes them one finger's path.
        input()->injectTouchBegan(1, c.begin.x, c.begin.y);
        for (const Move& m : c.moves) input()->injectTouchMoved(1, m.x, m.y);
        if (c.cancel)
            input()->injectTouchCancelled(1, c.end.x, c.end.y);
        else
            input()->injectTouchEnded(1, c.end.x, c.end.y);
        EXPECT_EQ(events, c.expected) << c.what;
        // However the touch ended, no highlight may stay behind.
        EXPECT_FALSE(target->isHighlighted()) << c.what;
        target->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, HighlightFollowsTheFinger) {
    Widget* target = makeTarget(scene, 400, 300);
    input()->injectTouchBegan(1, 400, 300);
    EXPECT_TRUE(target->isHighlighted());
    // The finger is now outside 350..450, but the touch still belongs to the widget, so coming
    // back lights it up again.
    input()->injectTouchMoved(1, 700, 300);
    EXPECT_FALSE(target->isHighlighted());
    input()->injectTouchMoved(1, 400, 300);
    EXPECT_TRUE(target->isHighlighted());
    input()->injectTouchEnded(1, 400, 300);
    EXPECT_FALSE(target->isHighlighted());
}

// Each case changes one thing in the chain scene, outer, clip, target and then taps at (440, 300).
// Unchanged, the target spans x 350..450, so the point lies 10 inside its right edge.
TEST_F(WidgetTouchTest, HitTestThroughAncestors) {
    struct Case {
        const char* what;
        std::function<void(Layout* outer, Layout* clip, Widget* target)> setup;
        bool hit;
    } cases[] = {
        {"plain", [](Layout*, Layout*, Widget*) {}, true},
        {"invisible grandparent", [](Layout* outer, Layout*, Widget*) { outer->setVisible(false); }, false},
        {"invisible parent", [](Layout*, Layout* clip, Widget*) { clip->setVisible(false); }, false},
        {"invisible itself", [](Layout*, Layout*, Widget* t) { t->setVisible(false); }, false},
        {"opacity 0 still hits", [](Layout*, Layout*, Widget* t) { t->setOpacity(0); }, true},
        {"transparent parent", [](Layout* outer, Layout*, Widget*) { outer->setOpacity(0); }, true},
        // The point (440, 300) is inside the target but right of the clip rectangle.
        {"outside a clipping parent",
         [](Layout*, Layout* clip, Widget*) {
             clip->setClippingEnabled(true);
             // The clip now spans x 300..380: it still shows the target's left part, but not the
             // tapped point.
             clip->setContentSize(Size(80, 400));
         },
         false},
        {"clipping parent that holds the point", [](Layout*, Layout* clip, Widget*) { clip->setClippingEnabled(true); },
         true},
        {"clipping grandparent",
         [](Layout* outer, Layout*, Widget*) {
             outer->setClippingEnabled(true);
             // The same cut made one level higher: outer ends at x 380, so clipping has to be
             // checked on more than the direct parent.
             outer->setContentSize(Size(380, 720));
         },
         false},
        {"disabled", [](Layout*, Layout*, Widget* t) { t->setEnabled(false); }, false},
        {"touch off", [](Layout*, Layout*, Widget* t) { t->setTouchEnabled(false); }, false},
        {"scaled up reaches the point",
         [](Layout*, Layout*, Widget* t) {
             // At 50 wide the target would span x 375..425 and miss the point; doubled about its
             // centre, it spans 350..450 again.
             t->setContentSize(Size(50, 60));
             t->setScale(2.0f);
         },
         true},
    };
    for (const Case& c : cases) {
        Layout* outer = makePanel(scene, Rect(0, 0, 1280, 720));
        // The clip panel spans x 300..700 unless a case narrows it.
        Layout* clip = makePanel(outer, Rect(300, 0, 400, 720));
        Widget* target = makeTarget(clip, 100, 300);  // world centre (400, 300)
        c.setup(outer, clip, target);
        auto& events = record(target);
        input()->tap(440, 300);
        // Only whether something arrived matters here, not which events.
        EXPECT_EQ(!events.empty(), c.hit) << c.what;
        outer->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, SwallowingAndPassThrough) {
    Widget* back = makeTarget(scene, 400, 300);
    // Added later to the same parent, so it lies above the other button at the same place and is
    // asked first.
    Widget* front = makeTarget(scene, 400, 300);
    auto& backEvents = record(back);
    auto& frontEvents = record(front);

    input()->tap(400, 300);
    EXPECT_THAT(frontEvents, ElementsAre(T::BEGAN, T::ENDED));
    EXPECT_THAT(backEvents, IsEmpty());

    front->setSwallowTouches(false);
    input()->tap(400, 300);
    // With swallowing off in front, the same tap goes on to the button behind.
    EXPECT_THAT(backEvents, ElementsAre(T::BEGAN, T::ENDED));

    // A full-screen panel in front: a disabled one lets touches through,
    // even with touch on; an enabled touch-enabled one takes them.
    frontEvents.clear();
    backEvents.clear();
    front->setSwallowTouches(true);
    Layout* cover = makePanel(scene, Rect(0, 0, 1280, 720));
    cover->setTouchEnabled(true);
    cover->setEnabled(false);
    auto& coverEvents = record(cover);
    input()->tap(400, 300);
    EXPECT_THAT(frontEvents, ElementsAre(T::BEGAN, T::ENDED));
    EXPECT_THAT(coverEvents, IsEmpty());

    cover->setEnabled(true);
    input()->tap(400, 300);
    EXPECT_THAT(coverEvents, ElementsAre(T::BEGAN, T::ENDED));
    // The list was not cleared, so these are the two events of the tap before: the cover kept this
    // one to itself.
    EXPECT_EQ(frontEvents.size(), 2u);
}

TEST_F(WidgetTouchTest, BrightChangesTheLookEnabledTheTouch) {
    Widget* target = makeTarget(scene, 400, 300);
    auto& events = record(target);

    target->setBright(false);
    input()->tap(400, 300);
    EXPECT_THAT(events, ElementsAre(T::BEGAN, T::ENDED));
    EXPECT_FALSE(target->isBright());
    EXPECT_TRUE(target->isEnabled());

    events.clear();
    // Bright goes back on, so that the enabled flag alone accounts for the silence that follows.
    target->setBright(true);
    target->setEnabled(false);
    input()->tap(400, 300);
    EXPECT_THAT(events, IsEmpty());

    target->setEnabled(true);
    input()->tap(400, 300);
    EXPECT_THAT(events, ElementsAre(T::BEGAN, T::ENDED));
}

TEST_F(WidgetTouchTest, ARemovedAndReaddedSubtreeStillTakesTouches) {
    Layout* panel = makePanel(scene, Rect(0, 0, 800, 600));
    Widget* target = makeTarget(panel, 400, 300);
    auto& events = record(target);
    // Has the same origin as the first panel, so the target keeps its world centre at (400, 300)
    // after the move.
    Layout* other = makePanel(scene, Rect(0, 0, 800, 600));

    // The parent's reference goes away with removeFromParent, so this one keeps the panel and its
    // button alive until the new parent holds them.
    panel->retain();
    panel->removeFromParent();
    other->addChild(panel);
    panel->release();
    input()->tap(400, 300);
    EXPECT_THAT(events, ElementsAre(T::BEGAN, T::ENDED));
}

// A screen-like target with a member handler, as game code registers it.
class Handler : public Ref {
public:
    // Both lists grow together, so an entry in one belongs to the entry at the same index in the
    // other.
    void onTouch(Ref* sender, Widget::TouchEventType type) {
        senders.push_back(sender);
        types.push_back(type);
    }
    std::vector<Ref*> senders;
    std::vector<Widget::TouchEventType> types;
};

TEST_F(WidgetTouchTest, MemberHandlersGetTheSenderAndTheEvent) {
    Widget* target = makeTarget(scene, 400, 300);
    Handler* handler = new Handler();
    // The cast turns a Handler method into the general Ref handler type. That is valid only
    // because the object passed with it really is a Handler.
    target->addTouchEventListener(handler, static_cast<Widget::SEL_TouchEvent>(&Handler::onTouch));
    input()->tap(400, 300);
    EXPECT_THAT(handler->types, ElementsAre(T::BEGAN, T::ENDED));
    EXPECT_THAT(handler->senders, ElementsAre(target, target));
    // Gives up the reference from new, after the tap and the checks have finished using the
    // handler.
    handler->release();
}

TEST_F(WidgetTouchTest, ACallbackMayRemoveItsWidget) {
    Widget* target = makeTarget(scene, 400, 300);
    int calls = 0;
    target->addTouchEventListener([&calls](Ref* sender, T type) {
        ++calls;
        // Removing the widget may free it in the middle of its own event, so the test does not use
        // the pointer again.
        if (type == T::BEGAN) static_cast<Widget*>(sender)->removeFromParent();
    });
    input()->injectTouchBegan(1, 400, 300);
    input()->injectTouchMoved(1, 410, 300);
    input()->injectTouchEnded(1, 410, 300);
    // The move and the lift still go through the injector, but the removed widget gets neither of
    // them, nor a CANCELED.
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ui
}  // namespace eng
