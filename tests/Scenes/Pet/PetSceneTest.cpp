// The pet house: the shelf of every pet (frozen when not owned) over pages
// of five, the dialog a tap opens, a purchase thawing its pet on the shelf,
// a refresh for a pet not owned, the back key in its three cases, the
// guide of the second pet, and the speech bubble.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/PetConfigData.h"
#include "PetScreenTest.h"
#include "Scenes/Pet/PetFeedLayer.h"
#include "Scenes/Pet/PetNode.h"
#include "Scenes/Pet/PetScene.h"
#include "Scenes/Pet/PetShowLayer.h"
#include "Vesk/Vesk_RandomStream.h"
#include "core/Layer.h"
#include "object/RefPtr.h"
#include "UI/GameHelper.h"
#include "render/ArmatureDataManager.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "ui/Button.h"

namespace {

using orbis::test::RecordingView;

// Opens the real pet house on the home view and drives it by taps, the back key and a posted
// notification. Ownership, balances, guides and the pet table are prepared before the house opens,
// since the shelf is built from them. Taps find a pet by its tag, and the dialogs they open are
// looked up among the children of the house. Changes of view to the map are read from the
// recording views.
class PetSceneTest : public orbis::test::PetScreenTest {
protected:
    // The half second lets the house finish opening before a test taps it. The home view holds the
    // house, and null comes back when creation fails.
    PetScene* openHouse() {
        PetScene* house = PetScene::createMe("");
        EXPECT_NE(house, nullptr);
        if (house != nullptr) {
            home()->addChild(house, 1);
            advance(0.5);
        }
        return house;
    }
    void tapPet(PetScene* house, int tag) {
        PetNode* node = house->getPetNode(tag);
        // A failed ASSERT in a helper leaves only the helper, so the calling test still runs on
        // and fails at its own checks.
        ASSERT_NE(node, nullptr) << tag;
        tapAt(node->convertToWorldSpace(eng::Vec2(45, 55)));
    }
    // The pet figures' ids from tag 1 on.
    static std::vector<int> shelfIds(PetScene* house) {
        std::vector<int> ids;
        // Relies on tags running from 1 to the pet count without a gap, as each node is used
        // without a null check.
        for (int tag = 1; tag <= house->getPetCount(); ++tag) {
            ids.push_back(house->getPetNode(tag)->getPetNodeData().petId);
        }
        return ids;
    }
};

TEST_F(PetSceneTest, APlayerWhoOwnsNoPetSeesThemAllFrozenAndATapOpensTheDetails) {
    finishPetGuides();
    // A new player already owns pet 1, so the list is emptied before the house builds its shelf.
    PetComponent::getInstance()->setOwnPetList({});
    PetScene* house = openHouse();
    ASSERT_EQ(shelfIds(house), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    for (int tag = 1; tag <= 6; ++tag) {
        EXPECT_TRUE(house->getPetNode(tag)->isFrozen()) << tag;
    }
    tapPet(house, 1);
    const auto dialogs = childrenOf<PetShowLayer>(house);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getParameter(), "1");
    EXPECT_EQ(dialogs[0]->getLocalZOrder(), 11);
}

TEST_F(PetSceneTest, SixPetsStandOnTwoPagesOfTheShelf) {
    finishPetGuides();
    PetScene* house = openHouse();
    const struct {
        int tag;
        float x, y, scale;
        int z;
    } slots[] = {{1, 160, 450, 1.0f, 1},  {2, 360, 520, 0.9f, 0}, {3, 560, 450, 1.0f, 1},
                 {4, 240, 170, 1.05f, 3}, {5, 480, 240, 1.0f, 2}, {6, 880, 450, 1.0f, 1}};
    // Pet 6 opens the second page: it has the place, scale and order of pet 1, moved right by one
    // page width, 160 + 720 = 880.
    for (const auto& s : slots) {
        SCOPED_TRACE(s.tag);
        PetNode* node = house->getPetNode(s.tag);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getPosition(), eng::Vec2(s.x, s.y));
        EXPECT_FLOAT_EQ(node->getScale(), s.scale);
        EXPECT_EQ(node->getLocalZOrder(), s.z);
    }
    EXPECT_EQ(house->getShelf()->getContentSize(), eng::Size(720, 720));
    const eng::Size area = house->getContentSize();
    EXPECT_EQ(house->getShelf()->getPosition(), eng::Vec2(area.width / 2, area.height / 2 - 50)) << "a tall screen";
    EXPECT_FALSE(house->getPetNode(1)->isFrozen()) << "a new player owns pet 1";
    EXPECT_TRUE(house->getPetNode(2)->isFrozen());
}

TEST_F(PetSceneTest, APurchaseInTheDetailsDialogThawsItsPetOnTheShelf) {
    finishPetGuides();
    // Pet 5 costs 0/0 macarons, so it can be bought with nothing and the dialog goes straight to
    // the purchase.
    setBalances(0, 0, 0, 0);
    PetScene* house = openHouse();
    tapPet(house, 5);
    const auto dialogs = childrenOf<PetShowLayer>(house);
    ASSERT_EQ(dialogs.size(), 1u);
    advance(0.5);
    ASSERT_TRUE(tapWidget(dialogs[0], "BuyButton"));
    PetNode* shelved = house->getPetNode(5);
    // The record turns to owned at once, while the ice stays until the thaw has run. A check of
    // ownership must therefore read the record and not isFrozen().
    EXPECT_TRUE(shelved->getPetNodeData().owned);
    EXPECT_TRUE(shelved->isFrozen()) << "thawing";
    advance(7.5);
    EXPECT_FALSE(shelved->isFrozen());
    EXPECT_EQ(effectPlays("fx_49"), 2) << "the dialog's figure and the shelf's";
}

TEST_F(PetSceneTest, ARefreshForAPetNotOwnedLeavesTheShelfUnchanged) {
    finishPetGuides();
    PetScene* house = openHouse();
    Vesk_App::getInstance()->postNotify("notify_pet_scene_update_pet_ani", "3", true);
    // Waits longer than a thaw takes, so one started by mistake would have played fx_48 and
    // removed the ice by now.
    advance(8.0);
    EXPECT_TRUE(house->getPetNode(3)->isFrozen());
    EXPECT_FALSE(house->getPetNode(3)->getPetNodeData().owned);
    EXPECT_EQ(effectPlays("fx_48"), 0);
}

TEST_F(PetSceneTest, TappingAnOwnedPetOpensTheFeedingDialog) {
    finishPetGuides();
    PetScene* house = openHouse();
    tapPet(house, 1);
    const auto dialogs = childrenOf<PetFeedLayer>(house);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getPetId(), 1);
    EXPECT_EQ(dialogs[0]->getLocalZOrder(), 11);
}

TEST_F(PetSceneTest, TheBackKeyWaitsForTheGuideThenClosesADialogThenGoesToTheMap) {
    // The guides are left unfinished here on purpose, so that opening the house starts guide 24.
    PetScene* house = openHouse();
    ASSERT_EQ(runningGuide(), 24) << "the pet-house guide";
    EXPECT_GT(house->getGuideRect("pet_store_2").size.width, 0.0f);
    house->onKeyBack();
    advance(0.2);
    EXPECT_TRUE(RecordingView::created("MapScene").empty()) << "nothing during a guide";
    // Ends the guide, after which the same key is obeyed again.
    GuideScene::changeStepGuide();
    advance(0.1);
    ASSERT_FALSE(GameData::getInstance()->m_bGuideRunning);

    // Pet 2 is not owned, so the tap opens the details dialog. The first back key closes only that
    // dialog, and it takes a second one to leave for the map.
    tapPet(house, 2);
    ASSERT_EQ(childrenOf<PetShowLayer>(house).size(), 1u);
    house->onKeyBack();
    advance(0.6);
    EXPECT_TRUE(childrenOf<PetShowLayer>(house).empty()) << "the dialog closed";
    EXPECT_TRUE(RecordingView::created("MapScene").empty());
    house->onKeyBack();
    advance(0.1);
    EXPECT_EQ(RecordingView::parametersOf("MapScene"), (std::vector<std::string>{""}));
}

TEST_F(PetSceneTest, TheBackButtonGoesToTheMap) {
    finishPetGuides();
    PetScene* house = openHouse();
    tapAt(house->getBackButton()->convertToWorldSpace(eng::Vec2(house->getBackButton()->getContentSize().width / 2,
                                                                house->getBackButton()->getContentSize().height / 2)));
    advance(0.1);
    EXPECT_EQ(RecordingView::parametersOf("MapScene"), (std::vector<std::string>{""}));
}

TEST_F(PetSceneTest, TheBubbleAlternatesOverTheDrawnPet) {
    finishPetGuides();
    PetScene* house = openHouse();
    for (int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        // The stream is seeded twice with the same value: first to learn which number comes up,
        // then again so that showDuiHua draws that same number. This holds only while the pet
        // number is the first value showDuiHua takes from the stream, drawn from the same range.
        Vesk_RandomStream::screens().seed(seed);
        const int n = Vesk_RandomStream::screens().nextInt(1, 5);
        Vesk_RandomStream::screens().seed(seed);
        house->showDuiHua();
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", pet " << n);
        ASSERT_NE(house->getBubble(), nullptr);
        PetNode* pet = house->getPetNode(n);
        EXPECT_EQ(house->getBubble()->getPosition(), pet->getPosition() + eng::Vec2(5, 20));
        // For pet 1 the bubble is mirrored by a skew of 180 degrees. The label inside takes -180
        // to cancel it, or its text would read backwards.
        EXPECT_FLOAT_EQ(house->getBubble()->getRotationSkewY(), n == 1 ? 180.0f : 0.0f);
        EXPECT_FLOAT_EQ(house->getBubbleLabel()->getRotationSkewY(), n == 1 ? -180.0f : 0.0f);
        const PetConfigData* row = GameData::getInstance()->getPetById(pet->getPetNodeData().petId);
        const std::string text = house->getBubbleLabel()->getString();
        // An owned pet speaks one of two lines, so either is accepted, while a pet not owned has a
        // single line.
        if (pet->getPetNodeData().owned) {
            EXPECT_THAT(text, testing::AnyOf(GameHelper::getLanguageString("pet_scene", row->m_sOwnedBubbleKey1, "?"),
                                             GameHelper::getLanguageString("pet_scene", row->m_sOwnedBubbleKey2, "?")));
        } else {
            EXPECT_EQ(text, GameHelper::getLanguageString("pet_scene", row->m_sBubbleKey, "?"));
        }
        // Holds the sprite past its removal. The house forgets the bubble at once, but the sprite
        // stays on the shelf until its fade ends, and getParent() is asked after that.
        eng::RefPtr<eng::Sprite> bubble(house->getBubble());
        house->showDuiHua();
        EXPECT_EQ(house->getBubble(), nullptr) << "the next call hides it";
        advance(0.6);
        EXPECT_EQ(bubble->getParent(), nullptr) << "faded out and removed";
    }
}

TEST_F(PetSceneTest, NoBubbleWhenTheDrawnNumberExceedsThePets) {
    finishPetGuides();
    PetComponent* pets = PetComponent::getInstance();
    std::vector<PetConfigData*> all;
    pets->getAllPetList(all);
    // The rows are copied by value before the table is cleared, so putting them back does not
    // depend on pointers into the old table.
    std::vector<PetConfigData> two = {*all[0], *all[1]};
    pets->clearPetConfig();
    for (const PetConfigData& row : two) {
        pets->setPetConfig(row);
    }
    PetScene* house = openHouse();
    ASSERT_EQ(house->getPetCount(), 2);
    int shown = 0;
    for (int seed = 1; seed <= 20; ++seed) {
        Vesk_RandomStream::screens().seed(seed);
        const int n = Vesk_RandomStream::screens().nextInt(1, 5);
        Vesk_RandomStream::screens().seed(seed);
        house->showDuiHua();
        // With two pets a draw of 2 shows a bubble, and a draw of 3 finds no pet and shows none.
        EXPECT_EQ(house->getBubble() != nullptr, n <= 2) << "seed " << seed;
        if (house->getBubble() != nullptr) {
            ++shown;
            Vesk_RandomStream::screens().seed(seed);
            // Hides the bubble again, because showDuiHua alternates and the next seed must start
            // from a hidden one.
            house->showDuiHua();
        }
    }
    // Makes sure the seeds gave both outcomes; otherwise the loop could pass having tested only
    // one of them.
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 20);
}

TEST_F(PetSceneTest, LeavingReleasesTheBackgroundAndTheLight) {
    finishPetGuides();
    PetScene* house = openHouse();
    ASSERT_TRUE(eng::ArmatureDataManager::getInstance()->isFileRegistered(PetNode::kLightFile));
    // The house must not be touched after this. Leaving it gives up the light file and the
    // background texture, but the ice file stays registered.
    house->removeFromParent();
    EXPECT_FALSE(eng::ArmatureDataManager::getInstance()->isFileRegistered(PetNode::kLightFile));
    EXPECT_TRUE(eng::ArmatureDataManager::getInstance()->isFileRegistered(PetNode::kIceFile));
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureForKey(PetScene::kBackground), nullptr);
}

}  // namespace
