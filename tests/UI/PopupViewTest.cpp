// The popup base's rule as data (the panel's offset, the wide share, the
// required layout, the panel taken out of its tree) and its one closing,
// on a running game with the message box's layout.

#include <gtest/gtest.h>

#include <string>

#include "UI/PopupView.h"
#include "UI/Shader.h"
#include "object/RefPtr.h"
#include "support/ScreenTest.h"
#include "ui/Layout.h"

namespace {

constexpr const char* kLayout = "CustomAlert.json";

class RulePopup : public PopupView {
public:
    // The popup of the rule, initialised; null when its init refuses.
    static RulePopup* make(const Rule& rule) {
        // A new object starts with one reference. On refusal that one is released and the popup is
        // freed; on success it goes to the autorelease pool, so a caller that needs the popup in
        // later frames must give it a parent or hold it in a RefPtr.
        auto* popup = new RulePopup(rule);
        if (!popup->init()) {
            popup->release();
            return nullptr;
        }
        popup->autorelease();
        return popup;
    }
    using PopupView::closeAnimated;
    using PopupView::getPanel;

    // Counts the buildContent() calls: one for a layout that loads, none when the file is missing.
    int m_nBuilt = 0;

protected:
    explicit RulePopup(const Rule& rule) : PopupView(rule) {}
    bool buildContent(const ViewLayout& /*layout*/) override {
        ++m_nBuilt;
        return true;
    }
};

class PopupViewTest : public orbis::test::ScreenTest {};

TEST_F(PopupViewTest, ThePanelStandsAtTheCentreRaisedAndScaledByTheRule) {
    struct Case {
        const char* name;
        PopupView::Rule rule;
        float width, height;
        float panelHeight, startScale;
        float x, y, scale;
    };
    // The raise is added to the centre's height: 1400 / 2 + 100 = 800 when tall, 800 / 2 - 40 =
    // 360 when wide. The share counts only when wide: half of 1000 allows 500, so a 1000-high
    // panel gets scale 0.5, while a 400-high one already fits and keeps its 0.3. In the other
    // cases the scale is set back to 1.
    const Case cases[] = {
        {"tall, raised", PopupView::Rule(kLayout).raise(100.0f, -40.0f), 800, 1400, 400, 0.3f, 400, 800, 1.0f},
        {"wide, lowered", PopupView::Rule(kLayout).raise(100.0f, -40.0f), 1400, 800, 400, 0.3f, 700, 360, 1.0f},
        {"wide, above the share", PopupView::Rule(kLayout).wideShare(0.5), 3000, 1000, 1000, 1.0f, 1500, 500, 0.5f},
        {"wide, below the share", PopupView::Rule(kLayout).wideShare(0.5), 3000, 1000, 400, 0.3f, 1500, 500, 0.3f},
        {"tall with a share", PopupView::Rule(kLayout).wideShare(0.5), 1000, 3000, 1000, 0.3f, 500, 1500, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulePopup* popup = RulePopup::make(c.rule);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->getContentLayer(), nullptr);
        home()->addChild(popup, 10);
        eng::ui::Layout* panel = popup->getContentLayer();
        // Size and scale are set after the popup is added and before changeSize(), so that the
        // rule works on the numbers of the case and not on those from the layout.
        panel->setContentSize(eng::Size(300.0f, c.panelHeight));
        panel->setScale(c.startScale);
        popup->changeSize(c.width, c.height, c.width > c.height, 1.0f);
        EXPECT_FLOAT_EQ(panel->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(panel->getPositionY(), c.y);
        EXPECT_FLOAT_EQ(panel->getScale(), c.scale);
        EXPECT_EQ(popup->getShader()->getContentSize(), eng::Size(c.width, c.height));
        popup->removeFromParent();
    }
}

TEST_F(PopupViewTest, ARequiredLayoutThatIsMissingRefusesThePopup) {
    EXPECT_EQ(RulePopup::make(PopupView::Rule("NoSuchPopup.json").needsTree()), nullptr);
    EXPECT_EQ(RulePopup::make(PopupView::Rule("NoSuchPopup.json").needsContent()), nullptr);
    // Not required: a dim layer that still closes.
    const eng::RefPtr<RulePopup> popup(RulePopup::make(PopupView::Rule("NoSuchPopup.json")));
    ASSERT_NE(popup.get(), nullptr);
    EXPECT_EQ(popup->m_nBuilt, 0);
    home()->addChild(popup.get(), 10);
    // There is no panel to animate, so 0.1 s is enough for the removal; with a panel, as in the
    // last test, the popup is still there after 0.2 s.
    EXPECT_TRUE(popup->closeAnimated());
    advance(0.1);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(PopupViewTest, APanelAloneLeavesItsTreeForThePopup) {
    RulePopup* kept = RulePopup::make(PopupView::Rule(kLayout).tree(3));
    RulePopup* alone = RulePopup::make(PopupView::Rule(kLayout).tree(3).panelAlone());
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(alone, nullptr);
    EXPECT_NE(kept->getContentLayer()->getParent(), kept);
    // Taken out of its tree, the panel becomes the popup's direct child and takes over the z-order
    // 3 given for the tree.
    EXPECT_EQ(alone->getContentLayer()->getParent(), alone);
    EXPECT_EQ(alone->getContentLayer()->getLocalZOrder(), 3);
    EXPECT_EQ(alone->m_nBuilt, 1);
}

TEST_F(PopupViewTest, TheFirstCloseClaimsTheExitAndTheLaterOnesDoNothing) {
    const eng::RefPtr<RulePopup> popup(RulePopup::make(PopupView::Rule(kLayout).vertical()));
    ASSERT_NE(popup.get(), nullptr);
    home()->addChild(popup.get(), 10);
    advance(0.5);
    std::string steps;
    // A plain pointer will do inside the lambda, because the RefPtr above holds the popup until
    // the test ends.
    RulePopup* shown = popup.get();
    EXPECT_TRUE(popup->closeAnimated([&steps, shown] { steps += shown->getParent() != nullptr ? "first " : "late "; },
                                     [&steps] { steps += "after"; }));
    EXPECT_TRUE(popup->isClosing());
    // The refused call returns false and its function is dropped, so "second " never shows up in
    // the steps.
    EXPECT_FALSE(popup->closeAnimated([&steps] { steps += "second "; }));
    advance(0.2);
    EXPECT_EQ(steps, "");
    EXPECT_NE(popup->getParent(), nullptr);
    // By now 0.6 s have passed since the close. The first function ran while the popup still had
    // its parent, or the text would read "late ", and the other one followed it.
    advance(0.4);
    EXPECT_EQ(steps, "first after");
    EXPECT_EQ(popup->getParent(), nullptr);
}

}  // namespace
