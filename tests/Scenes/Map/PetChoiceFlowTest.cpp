// The choose-pet road through the real level-start dialog: the dialog's
// pet opens the choose-pet dialog, whose trial plays a skill on its demo
// board and closes; a change and OK make the pet current and refresh the
// level dialog's figure, and Play then starts the level with that pet.
// After a social login the dialog's friends' panel shows the player's own
// card.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/FBComponent.h"
#include "GameData/PetData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "MapScreenTest.h"
#include "Scenes/Map/GameView_LevelInfo.h"
#include "Scenes/Pet/PetTrialLayer.h"
#include "Scenes/Pet/SelectPetLayer.h"
#include "Scenes/Social/FriendRankLayer.h"
#include "Scenes/Social/Friend_Node.h"
#include "object/RefPtr.h"
#include "render/Label.h"
#include "support/SocialTestSupport.h"
#include "ui/Button.h"
#include "ui/ListView.h"

namespace {

using orbis::test::RecordingView;

class PetChoiceFlowTest : public orbis::test::MapScreenTest {
protected:
    void SetUp() override {
        MapScreenTest::SetUp();
        openLevels(9, 3);
        finishScreenGuides();
        finishGuides({18});
        setLives(5, 0);
        PetComponent::getInstance()->addNewPet(1);
        PetComponent::getInstance()->addNewPet(2);
        GameData::getInstance()->setCurrentPet(1);
    }
    GameView_LevelInfo* openDialog(const std::string& parameter) {
        GameView_LevelInfo* dialog = GameView_LevelInfo::createMe(parameter);
        EXPECT_NE(dialog, nullptr);
        home()->addChild(dialog, 10);
        advance(0.5);
        return dialog;
    }
    template <class T>
    T* only() {
        std::vector<T*> found = childrenOf<T>(home());
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found.front();
    }
};

TEST_F(PetChoiceFlowTest, ThePetOfTheLevelDialogIsChosenTriedAndPlayed) {
    GameView_LevelInfo* dialog = openDialog("7");
    ASSERT_NE(dialog, nullptr);
    eng::ui::Button* hit = dialog->getPetFigure()->getHitButton();
    ASSERT_NE(hit, nullptr);
    tapAt(hit->convertToWorldSpace(eng::Vec2(hit->getContentSize().width / 2, hit->getContentSize().height / 2)));
    SelectPetLayer* choice = only<SelectPetLayer>();
    ASSERT_NE(choice, nullptr);
    eng::RefPtr<SelectPetLayer> held(choice);
    advance(0.5);

    // The trial over the choice: one skill, then closed.
    tapAt(choice->getTrialButton()->convertToWorldSpace(choice->getTrialButton()->getAnchorPointInPoints()));
    frames(1);
    PetTrialLayer* trial = only<PetTrialLayer>();
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(trial->getParameter(), "1_petSelect");
    advance(0.5);
    ASSERT_TRUE(tapWidget(trial, "TrialButton_2"));
    EXPECT_EQ(effectPlays("fx_45"), 1);
    EXPECT_FALSE(trial->getBoardView()->isPlayerOperatingMode());
    ASSERT_TRUE(tapWidget(trial, "CloseButton"));
    advance(1.0);
    EXPECT_TRUE(childrenOf<PetTrialLayer>(home()).empty());
    EXPECT_EQ(GameModel_Chessboard::csp_instance, nullptr);

    // A change and OK: the pet becomes current and the dialog's figure
    // follows.
    choice->choose(2);
    ASSERT_TRUE(tapWidget(choice, "OkButton"));
    advance(0.8);
    EXPECT_EQ(choice->getParent(), nullptr);
    EXPECT_EQ(GameData::getInstance()->getCurrentPetData()->m_nId, 2);
    EXPECT_EQ(dialog->getPetFigure()->getPetId(), 2);

    // Play starts the level with that pet.
    RecordingView::clearJournal();
    ASSERT_TRUE(tapWidget(dialog, "btnPlay"));
    advance(1.0);
    EXPECT_EQ(RecordingView::parametersOf("GameView_Play"), std::vector<std::string>{"7"});
    EXPECT_EQ(GameData::getInstance()->getCurrentPetData()->m_nId, 2);
}

TEST_F(PetChoiceFlowTest, AfterASocialLoginTheDialogsPanelShowsThePlayersOwnCard) {
    orbis::test::scriptSocialLogin({{"fake-friend-1", "Friend One", "pal1", R"("7|900|3")"}});
    GameView_LevelInfo* dialog = openDialog("7");
    auto* panel = dynamic_cast<FriendRankLayer*>(dialog->getFriendsPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getConnectBox()->isVisible());

    tapAt(panel->getConnectButton()->convertToWorldSpace(
        eng::Vec2(panel->getConnectButton()->getContentSize().width / 2,
                  panel->getConnectButton()->getContentSize().height / 2)));
    ASSERT_TRUE(runUntil([this] { return bus().count("notify_fb_connect") > 0; }));
    advance(0.5);
    EXPECT_FALSE(panel->getConnectBox()->isVisible());
    std::vector<std::string> names;
    for (eng::ui::Widget* item : panel->getFriendList()->getItems()) {
        names.push_back(static_cast<Friend_Node*>(item)->getNameLabel()->getString());
    }
    // Level 7 was won with 1000 by the player and 900 by the friend.
    EXPECT_EQ(names, (std::vector<std::string>{"Me", "Friend One"}));
}

}  // namespace
