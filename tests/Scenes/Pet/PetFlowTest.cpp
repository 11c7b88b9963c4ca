// One pet's road through the house, from the view name the map opens it
// by: a frozen pet, Buy short of macarons, the gold popup, the thaw on the
// shelf, Feed to level 2, back to the map; the save file read again at the
// next start holds the pet at level 2.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "PetScreenTest.h"
#include "Scenes/Pet/GoldBuyPetLayer.h"
#include "Scenes/Pet/PetFeedLayer.h"
#include "Scenes/Pet/PetNode.h"
#include "Scenes/Pet/PetScene.h"
#include "Scenes/Pet/PetShowLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "support/RecordingView.h"

namespace {

using orbis::test::RecordingView;

class PetFlowTest : public orbis::test::PetScreenTest {
protected:
    static PetScene* house() {
        return dynamic_cast<PetScene*>(Vesk_Mgr_DynamicView::getViewWithViewType(PetScene::kViewName));
    }
    template <class T>
    T* only(eng::Node* parent) {
        const auto found = childrenOf<T>(parent);
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found[0];
    }
};

TEST_F(PetFlowTest, BuyAFrozenPetWithGoldForItsMacaronsFeedItAndFindItSaved) {
    finishPetGuides();
    setBalances(41, 0, 50, 50);
    app()->jumpView("PetScene", "", 0.0f);
    advance(0.5);
    ASSERT_NE(house(), nullptr);
    PetNode* pet = house()->getPetNode(4);
    ASSERT_TRUE(pet->isFrozen());

    tapAt(pet->convertToWorldSpace(eng::Vec2(45, 55)));
    PetShowLayer* details = only<PetShowLayer>(house());
    ASSERT_NE(details, nullptr);
    advance(0.5);
    ASSERT_TRUE(tapWidget(details, "BuyButton"));
    GoldBuyPetLayer* popup = only<GoldBuyPetLayer>(house());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getGoldPrice(), 41);
    advance(0.5);
    ASSERT_TRUE(tapWidget(popup, "BuyButton"));
    advance(0.6);
    EXPECT_EQ(balances(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(pet->getPetNodeData().owned);
    advance(7.5);
    EXPECT_FALSE(pet->isFrozen()) << "thawed on the shelf";

    ASSERT_TRUE(tapWidget(details, "FeedButton"));
    advance(0.6);
    PetFeedLayer* feeding = only<PetFeedLayer>(house());
    ASSERT_NE(feeding, nullptr);
    EXPECT_EQ(feeding->getPetId(), 4);
    setBalances(0, 0, 50, 20);
    advance(0.5);
    ASSERT_TRUE(tapWidget(feeding, "LevelUpButton"));
    EXPECT_EQ(levelOf(4), 2);
    EXPECT_EQ(pet->getPetNodeData().level, 2) << "the shelf heard of it";
    pressBack();
    advance(0.6);
    EXPECT_TRUE(childrenOf<PetFeedLayer>(house()).empty());
    pressBack();
    advance(0.5);
    EXPECT_EQ(RecordingView::parametersOf("MapScene"), (std::vector<std::string>{""}));

    restartGame();
    EXPECT_EQ(levelOf(4), 2) << "read again from the save file";
}

}  // namespace
