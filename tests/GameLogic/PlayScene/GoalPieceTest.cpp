// The goal icon builder and the goal count node over the sample piece
// armatures "play_ani_<type>".

#include <gmock/gmock.h>

#include "BoardViewFixture.h"
#include "GameLogic/PlayScene/GameWidget_GoalPiece.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/Layout.h"

namespace {

using GoalPieceTest = BoardViewTest;

// Picks out the children that armatureNameOf gives a name for, in the holder's child order. The
// backdrop test relies on that order when it takes index 0 for the backdrop and index 1 for the
// piece. The pointers are borrowed and last only as long as the holder keeps its children.
std::vector<const eng::Node*> armaturesOf(const eng::Node* holder) {
    std::vector<const eng::Node*> found;
    for (const eng::Node* child : holder->getChildren()) {
        if (!armatureNameOf(child).empty()) found.push_back(child);
    }
    return found;
}

TEST_F(GoalPieceTest, TheIconIsTheBoardsPieceInA78Holder) {
    // The movement is named type, sub, 0. Type 3 with sub 9 has no movement of its own, so the
    // case expects the fallback "3_0_0" and not "3_9_0".
    const struct {
        int type, sub;
        const char* movement;  // the named movement, or the first one when the armature lacks it
    } cases[] = {{3, 2, "3_2_0"}, {3, 0, "3_0_0"}, {3, 9, "3_0_0"}, {16, 0, "16_0_0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << "_" << c.sub);
        eng::Node* icon = GameWidget_GoalPiece::createPieceIcon(c.type, c.sub);
        // The cast also yields null for a null icon, so this one check guards the calls below.
        ASSERT_NE(dynamic_cast<eng::ui::Layout*>(icon), nullptr);
        EXPECT_EQ(icon->getContentSize(), eng::Size(78, 78));
        EXPECT_EQ(icon->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        // With the anchor in the middle and not ignored, setting the icon's position places its
        // centre.
        EXPECT_FALSE(icon->isIgnoreAnchorPointForPosition());
        const std::vector<const eng::Node*> pieces = armaturesOf(icon);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(armatureNameOf(pieces[0]), "play_ani_" + std::to_string(c.type));
        EXPECT_EQ(movementOf(pieces[0]), c.movement);
        // The middle of the 78 by 78 holder.
        EXPECT_EQ(pieces[0]->getPosition(), eng::Vec2(39, 39));
        EXPECT_FLOAT_EQ(pieces[0]->getScale(), 0.92f);
        EXPECT_EQ(pieces[0]->getLocalZOrder(), 1);
    }
}

TEST_F(GoalPieceTest, AType12GoalStandsOnAType19Backdrop) {
    // The goal's fields are type, sub, number needed and number reached, so this is a type 12 goal
    // at 0 of 5.
    eng::Node* icon = GameWidget_GoalPiece::createPieceIcon(GameModel_ItemGoal{12, 0, 5, 0});
    ASSERT_NE(icon, nullptr);
    const std::vector<const eng::Node*> pieces = armaturesOf(icon);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(armatureNameOf(pieces[0]), "play_ani_19");
    EXPECT_EQ(movementOf(pieces[0]), "19_0_0");
    // Order 0 against the piece's order 1 keeps the backdrop behind it.
    EXPECT_EQ(pieces[0]->getLocalZOrder(), 0);
    EXPECT_EQ(pieces[0]->getPosition(), eng::Vec2(39, 39));
    EXPECT_EQ(armatureNameOf(pieces[1]), "play_ani_12");
    EXPECT_EQ(pieces[1]->getLocalZOrder(), 1);
}

TEST_F(GoalPieceTest, AnUnknownTypeGivesAnEmptyHolderWithoutAMessage) {
    // Empties the log so that the last check sees only what building this icon writes.
    log().clear();
    eng::Node* icon = GameWidget_GoalPiece::createPieceIcon(99, 0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getContentSize(), eng::Size(78, 78));
    EXPECT_TRUE(icon->getChildren().empty());
    EXPECT_EQ(log().text(), "");
}

// Gives each test a goal node that is already in the scene and shows type 3. The label is asserted
// in the set-up because count() and colour() use it unchecked; a fatal failure there keeps the
// test body from running.
class GoalCountTest : public GoalPieceTest {
protected:
    void SetUp() override {
        GoalPieceTest::SetUp();
        node = GameWidget_GoalPiece::create();
        ASSERT_NE(node, nullptr);
        scene()->addChild(node);
        node->setType(3, 0);
        ASSERT_NE(node->getCountLabel(), nullptr);
    }
    std::string count() const { return node->getCountLabel()->getString(); }
    eng::Color3B colour() const { return node->getCountLabel()->getColor(); }
    GameWidget_GoalPiece* node = nullptr;
};

TEST_F(GoalCountTest, TheIconSitsOnTopWithTheCountCentredUnderIt) {
    const eng::Size label = node->getCountLabel()->getContentSize();
    const eng::Size size = node->getContentSize();
    // The node is as tall as the label and the icon stacked. With a label 30 high the height would
    // be 108 and the icon's centre would lie at 69, so the icon would cover 30 to 108, just above
    // the count.
    EXPECT_FLOAT_EQ(size.height, label.height + 78);
    EXPECT_FLOAT_EQ(size.width, std::max(label.width, 78.0f));
    EXPECT_EQ(node->getIcon()->getPosition(), eng::Vec2(size.width / 2, size.height - 39));
    EXPECT_EQ(node->getCountLabel()->getPosition(), eng::Vec2(size.width / 2, 0));
    EXPECT_EQ(node->getCountLabel()->getAnchorPoint(), eng::Vec2(0.5f, 0));
}

TEST_F(GoalCountTest, TheCountTurnsWhiteAndTheTickPopsOncePerTimeTheGoalIsMet) {
    const eng::Color3B yellow(255, 255, 0), white(255, 255, 255);
    node->refresh(4, 10);
    EXPECT_EQ(count(), "4/10");
    EXPECT_EQ(colour(), yellow);
    // The tick is created only when the goal is first met.
    EXPECT_EQ(node->getTick(), nullptr);

    node->refresh(10, 10);
    EXPECT_EQ(count(), "10/10");
    EXPECT_EQ(colour(), white);
    eng::Sprite* tick = node->getTick();
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->isVisible());
    // The pop starts at double size and has shrunk to normal size 0.25 s later.
    EXPECT_FLOAT_EQ(tick->getScale(), 2.0f);
    EXPECT_EQ(tick->getLocalZOrder(), 32);
    // The lower right corner of the icon.
    const eng::Size size = node->getContentSize();
    EXPECT_EQ(tick->getPosition(), eng::Vec2(size.width - tick->getContentSize().width / 2,
                                             size.height - 78 + tick->getContentSize().height / 2));
    EXPECT_EQ(effectPlays("fx_8"), 1);
    advance(0.25);
    EXPECT_FLOAT_EQ(tick->getScale(), 1.0f);

    node->refresh(11, 10);
    EXPECT_EQ(count(), "11/10");
    // Going from 10 to 11 is not a new crossing of the need, so the tick stays and the sound is
    // not played again.
    EXPECT_EQ(effectPlays("fx_8"), 1);
    EXPECT_TRUE(tick->isVisible());

    // Below the need again, then met once more: the same tick pops again.
    node->refresh(9, 12);
    // Now 9 of 12: the need may rise between calls, and an unmet goal hides the tick without
    // destroying it, so the pointer stays good for the checks below.
    EXPECT_FALSE(tick->isVisible());
    EXPECT_EQ(colour(), yellow);
    node->refresh(12, 12);
    EXPECT_EQ(node->getTick(), tick);
    EXPECT_TRUE(tick->isVisible());
    EXPECT_FLOAT_EQ(tick->getScale(), 2.0f);
    EXPECT_EQ(effectPlays("fx_8"), 2);
}

TEST_F(GoalCountTest, AHiddenCountShowsNeitherCountNorTick) {
    node->refresh(4, 10);
    node->hideLabelOfCount();
    EXPECT_FALSE(node->getCountLabel()->isVisible());
    // This would meet the goal, but with the count hidden the text stays at its last value and
    // neither tick nor sound comes.
    node->refresh(10, 10);
    EXPECT_EQ(count(), "4/10");
    EXPECT_EQ(node->getTick(), nullptr);
    EXPECT_EQ(effectPlays("fx_8"), 0);
    // The numbers are still counted.
    node->hitGoal(-1, -1);
    node->hitGoal(-1, -1);
    EXPECT_EQ(count(), "4/10");
}

TEST_F(GoalCountTest, AHitCountsOneMoreAndPulsesTheIcon) {
    node->refresh(4, 10);
    node->hitGoal(-1, -1);
    EXPECT_EQ(count(), "5/10");
    eng::Node* icon = node->getIcon();
    step();
    // Looks at the icon in the middle of the pulse; the further 0.1 s below takes it past the end,
    // back to normal size.
    advance(0.04);
    EXPECT_GT(icon->getScale(), 1.0f);
    advance(0.1);
    EXPECT_FLOAT_EQ(icon->getScale(), 1.0f);
    // With both numbers given, they replace the stored ones.
    node->hitGoal(7, 10);
    EXPECT_EQ(count(), "7/10");
    // The 3 is ignored here: the stored 7 becomes 8 and the need stays 10.
    node->hitGoal(-1, 3);  // either number -1 counts one more than stored
    EXPECT_EQ(count(), "8/10");
}

TEST_F(GoalCountTest, SetModelShowsTheGoalsTypeAndCount) {
    node->setModel(GameModel_ItemGoal{5, 0, 8, 3});
    // The set-up gave the node type 3, so this also shows that setModel replaces the icon.
    EXPECT_EQ(armatureNameOf(armaturesOf(node->getIcon()).front()), "play_ani_5");
    // The need comes before the number reached in the goal, but the text shows them the other way
    // round: {5, 0, 8, 3} reads "3/8".
    EXPECT_EQ(count(), "3/8");
    EXPECT_EQ(colour(), eng::Color3B(255, 255, 0));
}

}  // namespace
