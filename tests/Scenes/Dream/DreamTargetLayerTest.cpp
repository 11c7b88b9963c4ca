// The dream goal intro over boards of sample levels: only the first item
// goal, its text by item type (25 and 26 share one), icon and text centred
// as one line; no goal line without a board or without an item goal; the
// scene figure when the top bar registered it; the back key; Continue.

#include <gtest/gtest.h>

#include <string>

#include "DreamScreenFixture.h"
#include "GameData/DreamComponent.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "Scenes/Dream/DreamTargetLayer.h"
#include "object/RefPtr.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "ui/Layout.h"

namespace {

class DreamTargetLayerTest : public DreamScreenTest {
protected:
    using DreamScreenTest::DreamScreenTest;

    // The tests make or drop the board before this call. When it returns, the entrance animation
    // is over, so positions can be measured at once.
    DreamTargetLayer* openIntro() { return open<DreamTargetLayer>(DreamTargetLayer::kViewName); }
    // The goal icon: the one child the intro adds to the goal layer.
    eng::Node* goalIcon(DreamTargetLayer* intro) {
        // A missing goal layer gives null, the same answer as a layer without an icon.
        eng::Node* area = widget(intro, "CollectItemsLevelLayer");
        if (area == nullptr) {
            return nullptr;
        }
        eng::Node* icon = nullptr;
        for (eng::Node* child : area->getChildren()) {
            // The text label sits in the same layer and is told apart by its name; whatever else
            // is there counts as the icon. With two such children the test fails and the later one
            // is returned.
            if (child->getName() != "TipsLabel_2") {
                EXPECT_EQ(icon, nullptr) << "more than one goal icon";
                icon = child;
            }
        }
        return icon;
    }
};

TEST_F(DreamTargetLayerTest, OnlyTheFirstItemGoalShowsWithItsTextAndIconCentredAsOneLine) {
    struct Row {
        int type;
        const char* text;
    };
    // Level 18 has three item goals: red, orange and yellow jewels.
    const Row rows[] = {
        {-1, "Collect the red jewels"}, {25, "Collect the dream stars"}, {26, "Collect the dream stars"}};
    // Type -1 keeps the level's own first goal. The other rows overwrite its type on a board made
    // again for the round, so a change does not carry over.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        GameModel_Chessboard* board = makeBoard(18);
        ASSERT_NE(board, nullptr);
        // Three goals must be there, or showing just the first would prove nothing.
        ASSERT_EQ(board->m_goalInfo.m_vItemGoals.size(), 3u);
        if (row.type >= 0) {
            board->m_goalInfo.m_vItemGoals[0].m_nType = static_cast<uint8_t>(row.type);
        }
        DreamTargetLayer* intro = openIntro();
        ASSERT_NE(intro, nullptr);
        // The intro still holds all three goals; the narrowing to one happens in what it shows.
        EXPECT_EQ(intro->getGoal().m_vItemGoals.size(), 3u);
        EXPECT_EQ(textOf(intro, "TipsLabel_2"), row.text);
        eng::Node* icon = goalIcon(intro);
        ASSERT_NE(icon, nullptr);
        eng::Node* area = widget(intro, "CollectItemsLevelLayer");
        eng::Node* text = widget(intro, "TipsLabel_2");
        // The content size leaves out the node's own scale, so both widths are multiplied by it
        // before they are compared with positions.
        const float iconWidth = icon->getContentSize().width * icon->getScaleX();
        const float textWidth = text->getContentSize().width * text->getScaleX();
        // The icon's position is taken as its centre and the text's as its left edge. An icon 40
        // wide at x 100 spans 80 to 120, so the text has to start kGoalGap to the right of 120.
        const float left = icon->getPositionX() - iconWidth / 2.0f;
        EXPECT_NEAR(text->getPositionX() - (left + iconWidth), DreamTargetLayer::kGoalGap, 0.01f);
        // Centred means that the space left of the icon equals the space right of the text, within
        // one unit.
        EXPECT_NEAR(left, area->getContentSize().width - (text->getPositionX() + textWidth), 1.0f);
        EXPECT_EQ(textOf(intro, "TipsLabel_1"), "Goal");
        EXPECT_EQ(textOf(intro, "ContinueLabel"), "Continue");
        intro->removeFromParent();
    }
}

TEST_F(DreamTargetLayerTest, WithoutABoardOrAnItemGoalThereIsNoGoalLineAndOneLogLine) {
    struct Row {
        const char* name;
        bool board;
        const char* line;
    };
    const Row rows[] = {{"no board", false, "no level is running"}, {"score goal", true, "has no item goal"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared each round, so the count at the end covers this round's intro alone.
        log().clear();
        dropBoard();
        if (row.board) {
            GameModel_Chessboard* board = makeBoard(18);
            ASSERT_NE(board, nullptr);
            // Both the kind and the list change, so none of level 18's jewel goals is left for the
            // intro to find.
            board->m_goalInfo.m_nKind = GOAL_SCORE;
            board->m_goalInfo.m_vItemGoals.clear();
        }
        DreamTargetLayer* intro = openIntro();
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(textOf(intro, "TipsLabel_2"), "");
        EXPECT_EQ(goalIcon(intro), nullptr);
        EXPECT_EQ(logLines(row.line).size(), 1u);
        intro->removeFromParent();
    }
}

TEST_F(DreamTargetLayerTest, TheSceneFigureShowsOnlyWhileTheTopBarHasRegisteredIt) {
    ASSERT_NE(makeBoard(18), nullptr);
    // A running dream is not enough for the figure: this first intro opens with a run but without
    // the armature file.
    startRun(5);
    DreamTargetLayer* intro = openIntro();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(sceneFigure(intro->getContentLayer()), nullptr);
    intro->removeFromParent();

    registerSceneFigure();
    // A new intro is opened after the registration, because the first one was built without the
    // figure.
    intro = openIntro();
    ASSERT_NE(intro, nullptr);
    eng::Armature* figure = sceneFigure(intro->getContentLayer());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getArmatureName(), "dream_ani_" + std::to_string(DreamComponent::getInstance()->m_nSceneId));
    EXPECT_EQ(figure->getAnimation()->getCurrentMovementID(), "ani_5");
    EXPECT_EQ(figure->getLocalZOrder(), 2);
    const eng::Size panel = intro->getContentLayer()->getContentSize();
    // Centred across the panel and 80 above its middle: a panel of 600 by 800 puts the figure at
    // (300, 480).
    EXPECT_EQ(figure->getPosition(), eng::Vec2(panel.width / 2.0f, panel.height / 2.0f + 80.0f));
    screenshot("dream_target");
}

TEST_F(DreamTargetLayerTest, TheBackKeyLeavesItOpenAndContinueClosesItUpwards) {
    ASSERT_NE(makeBoard(18), nullptr);
    DreamTargetLayer* intro = openIntro();
    ASSERT_NE(intro, nullptr);
    // Holds the intro after it has left the tree, so its parent can still be read at the end.
    eng::RefPtr<DreamTargetLayer> kept(intro);
    pressBack();
    // Longer than the 0.65 seconds allowed for the Continue exit below, so a close begun by the
    // back key would show here.
    advance(1.0);
    EXPECT_NE(intro->getParent(), nullptr);
    EXPECT_FALSE(intro->isClosing());

    const float startY = intro->getContentLayer()->getPositionY();
    ASSERT_TRUE(tapWidget(intro, "ContinueButton"));
    // Sampled during the exit, while the panel is still on its way up; the next advance takes it
    // past the end.
    advance(0.25);
    EXPECT_GT(intro->getContentLayer()->getPositionY(), startY);
    advance(0.4);
    EXPECT_EQ(intro->getParent(), nullptr);
    expectLayoutMatchesLookups(DreamTargetLayer::kLayoutFile);
    expectLanguageKeys(DreamTargetLayer::kSection, {"title_1", "continue_button", "tips_7"});
}

}  // namespace
