// The pet figure: a level of 0 stored as 1, the ice of a pet not owned
// (still, or shimmering while its macaron price is covered), the level-up
// light of an affordable next feeding and its removal, and the thaw of a
// pet just bought.

#include <gmock/gmock.h>

#include <vector>

#include "PetScreenTest.h"
#include "Scenes/Pet/PetNode.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "object/RefPtr.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"

namespace {

// Builds single pet figures from a record of pet id, level and owned flag, then compares ice,
// light, level and sounds with the balances set beforehand. A figure picks its ice movement and
// its light from the balances when it is created, so each test sets them first. Adding it to the
// home view then runs its update with the stored record, and later updates are called by hand.
class PetNodeTest : public orbis::test::PetScreenTest {
protected:
    // No pet house is opened here, so the fixture itself registers the two armature files that the
    // ice and the light are built from.
    void SetUp() override {
        PetScreenTest::SetUp();
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(PetNode::kIceFile);
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(PetNode::kLightFile);
    }
    // The home view holds the returned figure. A test that needs it regardless of its parent keeps
    // a RefPtr of its own.
    PetNode* figure(const MyPetNodeData& data) {
        PetNode* node = PetNode::create(data);
        EXPECT_NE(node, nullptr);
        node->setPosition(eng::Vec2(300, 600));
        home()->addChild(node, 1);
        return node;
    }
};

TEST_F(PetNodeTest, ALevelOfZeroIsStoredAsOneAndATapReportsTheRecord) {
    PetNode* node = figure({2, 0, false});
    std::vector<MyPetNodeData> taps;
    node->m_callback = [&taps](eng::Ref*, const MyPetNodeData& data) { taps.push_back(data); };
    frames(2);
    tapAt(node->convertToWorldSpace(eng::Vec2(45, 55)));
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].petId, 2);
    EXPECT_EQ(taps[0].level, 1);
    EXPECT_FALSE(taps[0].owned);
    EXPECT_EQ(node->getPetAni()->getPetLevel(), 1);
}

// The first row holds exactly the price and the next two are one macaron short on one side, so
// both balances must reach it. For pet 5 a price of 0/0 counts as covered by empty balances.
TEST_F(PetNodeTest, TheIceShimmersOnlyWhileBothBalancesCoverTheMacaronPrice) {
    // Pet 4 costs 200 and 80 macarons; pet 5 costs 0 and 0.
    const struct {
        int pet;
        int macaron1, macaron2;
        bool shimmers;
    } cases[] = {
        {4, 200, 80, true},
        {4, 199, 80, false},
        {4, 200, 79, false},
        {5, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pet " << c.pet << " with " << c.macaron1 << "/" << c.macaron2);
        setBalances(0, 0, c.macaron1, c.macaron2);
        PetNode* node = figure({c.pet, 0, false});
        ASSERT_NE(node->getIce(), nullptr);
        EXPECT_TRUE(node->isFrozen());
        eng::ArmatureAnimation* ice = node->getIce()->getAnimation();
        EXPECT_EQ(ice->getCurrentMovementID(), c.shimmers ? "pet_bingdong_01" : "pet_bingdong");
        EXPECT_EQ(ice->isPlaying(), c.shimmers);
        EXPECT_EQ(node->getLight(), nullptr);
        // Takes the figure away before the next balances are set; the pointer must not be used
        // after this.
        node->removeFromParent();
    }
}

TEST_F(PetNodeTest, TheLightShowsOnlyWhenTheNextFeedingIsAffordable) {
    // Pet 2 feeds for 40/15 at level 1, 100/40 at level 2, 200/80 at level 3.
    const struct {
        int level;
        int macaron1, macaron2;
        bool light;
    } cases[] = {
        {1, 40, 15, true}, {1, 39, 15, false}, {1, 40, 14, false}, {3, 200, 80, true}, {4, 9999, 9999, false},
    };
    // Row one meets 40/15 exactly, and one macaron less of either kind loses the light. At level 4
    // even 9999 of each brings none.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " with " << c.macaron1 << "/" << c.macaron2);
        setBalances(0, 0, c.macaron1, c.macaron2);
        PetNode* node = figure({2, c.level, true});
        EXPECT_EQ(node->getLight() != nullptr, c.light);
        EXPECT_EQ(node->getIce(), nullptr);
        EXPECT_EQ(node->getPetAni()->getPetLevel(), c.level);
        node->removeFromParent();
    }
}

TEST_F(PetNodeTest, AnUpdateRemovesALightNoLongerAffordableAndNeverAddsOne) {
    setBalances(0, 0, 40, 15);
    PetNode* node = figure({2, 1, true});
    ASSERT_NE(node->getLight(), nullptr);
    node->updatePetAni({2, 1, true});
    EXPECT_NE(node->getLight(), nullptr) << "still affordable";
    // The balances are still 40/15, enough for level 1 but not for the 100/40 of level 2, so this
    // update takes the light away.
    node->updatePetAni({2, 2, true});
    EXPECT_EQ(node->getLight(), nullptr) << "level 2 costs 100/40";
    setBalances(0, 0, 999, 999);
    node->updatePetAni({2, 2, true});
    EXPECT_EQ(node->getLight(), nullptr) << "an update never adds the light";
    EXPECT_EQ(node->getPetAni()->getPetLevel(), 2);
}

TEST_F(PetNodeTest, ABoughtPetThawsOverSevenAndAHalfSeconds) {
    eng::RefPtr<PetNode> node(figure({3, 0, false}));
    frames(1);
    node->updatePetAni({3, 1, true});
    EXPECT_EQ(node->getIce()->getAnimation()->getCurrentMovementID(), "pet_bingdong");
    EXPECT_TRUE(node->getIce()->getAnimation()->isPlaying()) << "the ice breaks once";
    const struct {
        double at;
        int fx48, fx49;
        bool ice;
    } steps[] = {{0.95, 0, 0, true}, {1.05, 1, 0, true}, {4.35, 1, 0, true},
                 {4.45, 1, 1, true}, {7.35, 1, 1, true}, {7.45, 1, 1, false}};
    double now = 0.0;
    for (const auto& step : steps) {
        // The times in the table count from the update, so only the difference is advanced: 0.95,
        // then 0.10, then 3.30 seconds. The pairs bracket the changes closely: fx_48 near 1.0,
        // fx_49 near 4.4 and the loss of the ice near 7.4.
        advance(step.at - now);
        now = step.at;
        SCOPED_TRACE(step.at);
        EXPECT_EQ(effectPlays("fx_48"), step.fx48);
        EXPECT_EQ(effectPlays("fx_49"), step.fx49);
        EXPECT_EQ(node->isFrozen(), step.ice);
    }
    node->updatePetAni({3, 1, true});
    // Eight seconds outlast a whole thaw, so a second one would have raised the fx_48 count to 2.
    advance(8.0);
    EXPECT_EQ(effectPlays("fx_48"), 1) << "a thawed pet does not thaw again";
    EXPECT_EQ(node->getPetNodeData().level, 1);
    EXPECT_TRUE(node->getPetNodeData().owned);
}

TEST_F(PetNodeTest, EnteringTheStageRunsTheUpdateWithTheStoredRecord) {
    setBalances(0, 0, 40, 15);
    eng::RefPtr<PetNode> node(PetNode::create({2, 1, true}));
    ASSERT_NE(node->getLight(), nullptr);
    // Storing a record leaves the figure as it was. The new level shows, and the light goes, only
    // when addChild below puts the figure on the stage.
    node->setPetNodeData({2, 4, true});
    EXPECT_EQ(node->getPetAni()->getPetLevel(), 1) << "stored without changing the display";
    home()->addChild(node.get(), 1);
    EXPECT_EQ(node->getPetAni()->getPetLevel(), 4);
    EXPECT_EQ(node->getLight(), nullptr);
}

}  // namespace
