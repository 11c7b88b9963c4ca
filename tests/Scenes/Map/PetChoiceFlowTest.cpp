// The choose-pet road through the real level-start dialog: the dialog's
// pet opens the choose-pet dialog, whose trial plays a skill on its demo
// board and closes; a change and OK make the pet current and refresh the
// level dialog's figure, and Play then starts the level with that pet.
// After a social login the dialog's friends' panel shows the player's own
// card. The same road from a level lost on the real play screen leaves the
// level its board and sheet, and the level played again is recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/FBComponent.h"
#include "GameData/LifeComponent.h"
#include "GameData/PetData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "MapScreenTest.h"
#include "RoundDriver.h"
#include "Scenes/LevelDialogs/BattleScoreLayer.h"
#include "Scenes/LevelDialogs/NoMoreMoves.h"
#include "Scenes/Map/GameView_LevelInfo.h"
#include "Scenes/Pet/PetTrialLayer.h"
#include "Scenes/Pet/SelectPetLayer.h"
#include "Scenes/Social/FriendRankLayer.h"
#include "Scenes/Social/Friend_Node.h"
#include "Vesk/Vesk_ConfigSeeder.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "object/RefPtr.h"
#include "render/Label.h"
#include "render/SpriteFrameCache.h"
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

constexpr int kLevel = 12;
// A frame of the play screen's sheet.
constexpr const char* kPlaySheetFrame = "mkl_1.png";

// The same road from a level lost on the real play screen: Retry opens
// the level-start dialog over the live level, whose board and sheet the
// trial must leave as it found them.
class RetryTrialFlowTest : public PetChoiceFlowTest {
protected:
    void SetUp() override {
        PetChoiceFlowTest::SetUp();
        // The real play screen; the gift offer after a level only by name.
        Vesk_Mgr_DynamicView::registerType<GameView_Play>();
        RecordingView::registerAs("GiftLayer");
        ASSERT_GE(Vesk_ConfigSeeder::seedMissing({"map.db"}), 0);
        openLevels(kLevel + 1);
    }

    // The play screen, its goal intro gone.
    GameView_Play* waitForPlay() {
        for (int i = 0; i < 900; ++i) {
            GameView_Play* play = liveView<GameView_Play>(GameView_Play::kViewName);
            if (play != nullptr && play->getUIState() == 1 && play->getStartTipsState() == 1) {
                return play;
            }
            frames(1);
        }
        ADD_FAILURE() << "the play screen did not start\n" << log().text();
        return nullptr;
    }
    // The level lost with one move, through the out-of-moves offer that
    // runs out, to the result screen.
    BattleScoreLayer* loseWithOneMove(GameView_Play* play, unsigned seed) {
        GameModel_Chessboard* model = play->getChessboardModel();
        EXPECT_NE(model, nullptr);
        if (model == nullptr) {
            return nullptr;
        }
        model->m_nStepLimit = 1;
        RoundDriver::seedAll(seed);
        RoundDriver player(*model, seed);
        EXPECT_EQ(player.playToEnd(50), RoundDriver::Outcome::Lost);
        play->getChessboard()->setGameOperatingMode(false);
        app()->postNotify("notify_chessboard_end_play_failure", "", true);
        return waitForView<BattleScoreLayer>(BattleScoreLayer::kViewName, NoMoreMoves::kCountdownSeconds + 4.0);
    }
    void tapNode(eng::Node* node) {
        tapAt(
            node->convertToWorldSpace(eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2)));
    }
    static int lives() { return LifeComponent::getInstance()->getLife(); }
    // The cell tiles the board shows.
    static int tiles(GameView_Play* play) {
        const GameModel_Chessboard* board = play->getChessboardModel();
        int count = 0;
        for (int x = 0; x < board->getCols(); ++x) {
            for (int y = 0; y < board->getRows(); ++y) {
                count += play->getChessboard()->getItem(x, y, GameWidget_Chessboard::ORDER_GRID) != nullptr ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(RetryTrialFlowTest, TheTrialOverALiveLevelLeavesItsBoardAndTheRetriedLevelIsRecorded) {
    app()->jumpView(GameView_Play::kViewName, std::to_string(kLevel), 0.0f);
    GameView_Play* play = waitForPlay();
    ASSERT_NE(play, nullptr);
    eng::RefPtr<GameView_Play> keep(play);
    const int tilesAtStart = tiles(play);
    ASSERT_GT(tilesAtStart, 0);
    BattleScoreLayer* lost = loseWithOneMove(play, 5);
    ASSERT_NE(lost, nullptr) << log().text();
    EXPECT_EQ(lost->getLevelId(), kLevel);
    EXPECT_EQ(lives(), 4);
    advance(1.0);
    ASSERT_TRUE(tapWidget(lost, "RetryButton"));
    auto* dialog = waitForView<GameView_LevelInfo>("GameView_LevelInfo", 2.0);
    ASSERT_NE(dialog, nullptr) << log().text();
    eng::RefPtr<GameView_LevelInfo> keepDialog(dialog);
    advance(0.5);

    // The pet, the choose-pet dialog and its trial, played once and closed.
    ASSERT_NE(dialog->getPetFigure(), nullptr);
    tapNode(dialog->getPetFigure()->getHitButton());
    std::vector<SelectPetLayer*> choices = childrenOf<SelectPetLayer>(dialog->getParent());
    ASSERT_EQ(choices.size(), 1u);
    SelectPetLayer* choice = choices.front();
    eng::RefPtr<SelectPetLayer> keepChoice(choice);
    advance(0.5);
    tapNode(choice->getTrialButton());
    frames(1);
    std::vector<PetTrialLayer*> trials = childrenOf<PetTrialLayer>(choice->getParent());
    ASSERT_EQ(trials.size(), 1u);
    PetTrialLayer* trial = trials.front();
    advance(0.5);
    ASSERT_TRUE(tapWidget(trial, "TrialButton_2"));
    advance(3.0);
    ASSERT_TRUE(tapWidget(trial, "CloseButton"));
    advance(1.0);
    EXPECT_TRUE(childrenOf<PetTrialLayer>(choice->getParent()).empty());

    // The play screen's board is current again and its sheet still there.
    EXPECT_EQ(GameModel_Chessboard::csp_instance, play->getChessboardModel());
    EXPECT_NE(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(kPlaySheetFrame), nullptr);

    ASSERT_TRUE(tapWidget(choice, "OkButton"));
    advance(0.8);
    log().clear();
    ASSERT_TRUE(tapWidget(dialog, "btnPlay"));
    keepDialog.reset();
    keepChoice.reset();
    frames(2);
    // The same play screen plays the level again.
    ASSERT_EQ(waitForPlay(), play);

    // Its board is the current one, loaded with the level and drawn with
    // its tiles.
    ASSERT_NE(play->getChessboardModel(), nullptr);
    EXPECT_EQ(GameModel_Chessboard::csp_instance, play->getChessboardModel());
    EXPECT_EQ(play->getChessboardModel()->getMapId(), kLevel);
    EXPECT_EQ(tiles(play), tilesAtStart);
    EXPECT_TRUE(logLines("Invalid spriteFrameName").empty()) << log().text();

    // Lost again: the result is the level's and it takes a life.
    BattleScoreLayer* result = loseWithOneMove(play, 6);
    ASSERT_NE(result, nullptr) << log().text();
    EXPECT_EQ(result->getLevelId(), kLevel);
    EXPECT_FALSE(result->isWon());
    EXPECT_EQ(lives(), 3);
}

}  // namespace
