// The fit check itself, on small trees: what counts as shown, where its box
// lies, and the faults it names (a widget past an edge, a label over a
// label or a button), with the allowances a screen gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vesk/Abs_Vesk_UI_View.h"
#include "core/LayerColor.h"
#include "core/Node.h"
#include "render/ClippingNode.h"
#include "render/Sprite.h"
#include "support/ScreenFit.h"
#include "support/SceneTestSupport.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace orbis::test {
namespace {

// A bare view whose type a test can choose. The walk starts a new path and a new owner at each
// view, so the tests need real ones and not plain nodes.
class TestView : public Abs_Vesk_UI_View {
public:
    static TestView* create(const std::string& type) {
        auto* view = new TestView();
        view->init();
        view->autorelease();
        view->setViewType(type);
        return view;
    }
};

// Gives each test a reset engine and a root with one view of type "Screen" in it. No scene holds
// the root, so the fixture keeps its own reference from SetUp until TearDown.
class ScreenFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneTestSupport::beginTest();
        m_root = eng::Node::create();
        m_root->retain();
        // The reference is scaled: boxes are told in its own units.
        m_root->setScale(2.0f);
        m_view = TestView::create("Screen");
        m_view->setPosition(0, 0);
        m_root->addChild(m_view);
    }
    void TearDown() override {
        // Let go before the reset, so the fixture holds no node when the layer below is taken
        // down.
        m_root->release();
        SceneTestSupport::endTest();
    }

    // A widget of that size with its lower-left corner at (x, y).
    template <class T>
    static T* place(T* widget, eng::Node* parent, const std::string& name, float x, float y, float w, float h) {
        // Must be off before the size is set by hand; otherwise the widget's content, not w and h,
        // would decide the box the tests expect.
        widget->ignoreContentAdaptWithSize(false);
        widget->setAnchorPoint(eng::Vec2::ZERO);
        widget->setContentSize(eng::Size(w, h));
        widget->setPosition(x, y);
        widget->setName(name);
        parent->addChild(widget);
        return widget;
    }
    eng::ui::Text* label(eng::Node* parent, const std::string& name, float x, float y, float w, float h) {
        // The name serves as the text as well, so a label made with an empty name is also blank.
        return place(eng::ui::Text::create(name, "", 20), parent, name, x, y, w, h);
    }
    eng::ui::Button* button(eng::Node* parent, const std::string& name, float x, float y, float w, float h) {
        return place(eng::ui::Button::create(), parent, name, x, y, w, h);
    }

    std::vector<std::string> faults(const ScreenFit::Allowances& allowed = {}) const {
        // The root is both the tree and the reference, so its scale of 2 cancels out and boxes
        // read as they were placed.
        return ScreenFit::check(ScreenFit::collect(m_root, m_root), eng::Rect(0, 0, 640, 360), allowed);
    }

    eng::Node* m_root = nullptr;
    TestView* m_view = nullptr;
};

// Title reaches y 380 in an area 360 high, and Close, moved by its holder, reaches x 660 in one
// 640 wide. The holder is not listed itself but still adds its name to the path.
TEST_F(ScreenFitTest, AWidgetPastAnEdgeIsNamedWithItsBoxInTheReferenceUnits) {
    label(m_view, "Title", 100, 340, 200, 40);
    auto* holder = eng::Node::create();
    holder->setName("Panel");
    holder->setPosition(600, 10);
    m_view->addChild(holder);
    button(holder, "Close", 0, 0, 60, 30);
    const std::vector<std::string> found = faults();
    ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
    EXPECT_EQ(found[0],
              "outside the visible area (0.0, 0.0, 640.0, 360.0): [Screen/Title] (100.0, 340.0, 200.0, 40.0)");
    EXPECT_EQ(found[1],
              "outside the visible area (0.0, 0.0, 640.0, 360.0): [Screen/Panel/Close] (600.0, 10.0, 60.0, 30.0)");
}

// Score and Goal share 50 by 20 units, Hint and Play 5 by 15. Caption lies wholly inside Play but
// is its child, so that pair is passed over.
TEST_F(ScreenFitTest, ALabelOverALabelOrAButtonOfTheSameViewIsAFaultAndACaptionInItsButtonIsNot) {
    label(m_view, "Score", 100, 100, 100, 30);
    label(m_view, "Goal", 150, 110, 100, 30);
    eng::ui::Button* play = button(m_view, "Play", 300, 100, 120, 50);
    label(play, "Caption", 10, 10, 100, 30);
    label(m_view, "Hint", 415, 135, 100, 20);
    // Touching edges within the slack are no overlap.
    label(m_view, "Below", 100, 70.5f, 100, 30);
    // Below ends at y 100.5 and Score starts at 100: they share 0.5, less than the slack of 1, so
    // no third fault appears.
    const std::vector<std::string> found = faults();
    ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
    EXPECT_EQ(found[0],
              "label over label: [Screen/Score] (100.0, 100.0, 100.0, 30.0) and [Screen/Goal] "
              "(150.0, 110.0, 100.0, 30.0)");
    // The label is named first although Play was added to the view before Hint.
    EXPECT_EQ(found[1],
              "label over button: [Screen/Hint] (415.0, 135.0, 100.0, 20.0) and [Screen/Play] "
              "(300.0, 100.0, 120.0, 50.0)");
}

// Title and Message share 180 by 30 units, which would be a fault within one view. The popup is a
// child of the screen's view and still owns its labels.
TEST_F(ScreenFitTest, APopupViewOverTheScreenIsAViewOfItsOwn) {
    label(m_view, "Title", 100, 100, 200, 40);
    TestView* popup = TestView::create("Popup");
    m_view->addChild(popup);
    label(popup, "Message", 120, 110, 200, 40);
    EXPECT_TRUE(faults().empty()) << ::testing::PrintToString(faults());
    const std::vector<ScreenFit::Item> items = ScreenFit::collect(m_root, m_root);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].path, "Popup/Message");
    EXPECT_EQ(items[1].view, popup);
}

// The labels that must not show for their visibility, opacity or text stand at x 700, past the
// right edge, so one listed by mistake would also turn up in the fault check at the end.
TEST_F(ScreenFitTest, HiddenTransparentEmptyAndClippedAwayNodesAreNotShown) {
    label(m_view, "Hidden", 700, 0, 10, 10)->setVisible(false);
    auto* shut = eng::Node::create();
    shut->setVisible(false);
    m_view->addChild(shut);
    label(shut, "UnderHidden", 700, 0, 10, 10);
    label(m_view, "Clear", 700, 0, 10, 10)->setOpacity(0);
    label(m_view, "", 700, 0, 10, 10);
    // A clipping layout shows its children only inside itself: a row
    // scrolled out of it is not shown, a row half out is cut.
    auto* list = place(eng::ui::Layout::create(), m_view, "List", 100, 100, 200, 100);
    list->setClippingEnabled(true);
    label(list, "Gone", 0, 300, 100, 20);
    // Spans y 190 to 210 in the root's units while the list ends at 200, so half of its height is
    // left.
    label(list, "Half", 0, 90, 100, 20);
    // A clipping node shows its children only over its stencil.
    auto* stencil = eng::LayerColor::create(eng::Color4B(255, 255, 255, 255), 50, 50);
    auto* clip = eng::ClippingNode::create(stencil);
    clip->setPosition(400, 100);
    m_view->addChild(clip);
    // The stencil covers x 400 to 450 and y 100 to 150 in the root's units: this label starts at y
    // 600, the next one at (410, 110).
    label(clip, "OffStencil", 0, 500, 100, 20);
    label(clip, "OnStencil", 10, 10, 20, 20);
    const std::vector<ScreenFit::Item> items = ScreenFit::collect(m_root, m_root);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].path, "Screen/List/Half");
    EXPECT_EQ(items[0].box, eng::Rect(100, 190, 100, 10));
    // The clipping node has no name, so the path does not show it.
    EXPECT_EQ(items[1].path, "Screen/OnStencil");
    EXPECT_TRUE(faults().empty());
}

TEST_F(ScreenFitTest, AllowancesAndBackdropsPassWhatTheScreenPlacesSoOnPurpose) {
    label(m_view, "FarLevel", 100, 500, 50, 20);
    label(m_view, "Badge", 100, 100, 50, 20);
    button(m_view, "Buy", 120, 100, 80, 30);
    label(m_view, "Badge2", 300, 100, 50, 20);
    button(m_view, "Sell", 320, 100, 80, 30);
    // Scaled to cover the screen, a background reaches past every edge.
    auto* backdrop = eng::Sprite::create();
    backdrop->setContentSize(eng::Size(1000, 1000));
    // Centred here it spans x -180 to 820 and y -320 to 680, and so covers the whole area.
    backdrop->setPosition(320, 180);
    m_view->addChild(backdrop);
    ScreenFit::Allowances allowed;
    allowed.outside.push_back({"FarLevel", "", "the map scrolls"});
    // "Badge" is also found in Badge2's path, but the rule needs Buy on the other side, so the
    // overlap of Badge2 and Sell stays a fault.
    allowed.overlaps.push_back({"Buy", "Badge", "the badge sits on the button's corner"});
    const std::vector<std::string> found = faults(allowed);
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
    EXPECT_NE(found[0].find("[Screen/Badge2]"), std::string::npos) << found[0];
    // A picture that only reaches past one edge is no backdrop.
    backdrop->setPosition(320, 600);
    // The picture now spans y 100 to 1100 and leaves the bottom of the area bare, so passing the
    // top counts as a second fault beside Badge2's.
    EXPECT_EQ(faults(allowed).size(), 2u);
}

TEST_F(ScreenFitTest, AnUnnamedNodeIsToldByItsClassAndText) {
    // These 22 bytes are within the 24 kept, so the path shows them whole, with no dots. The label
    // is listed although it is placed at x -100: collect knows nothing of the visible area, only
    // check does.
    auto* text = eng::ui::Text::create("Level failed\nTry again", "", 20);
    text->setPosition(-100, 50);
    m_view->addChild(text);
    const std::vector<ScreenFit::Item> items = ScreenFit::collect(m_root, m_root);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].path, "Screen/Label \"Level failed Try again\"");
    EXPECT_EQ(items[0].kind, ScreenFit::Kind::Label);
}

}  // namespace
}  // namespace orbis::test
