// A level retried through the pet's skill trial, on the real play screen:
// the level lost, Retry, the pet of the level-start dialog, the trial from
// the choose-pet dialog opened and closed over the live play screen, then
// OK and Play. The play screen keeps its board and its sheet under the
// trial, and the level played again ends in a result that is recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/LifeComponent.h"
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
#include "Vesk/Vesk_ConfigSeeder.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "object/RefPtr.h"
#include "render/SpriteFrameCache.h"
#include "ui/Button.h"

namespace {

using orbis::test::RecordingView;

constexpr int kLevel = 12;
// A frame of the play screen's sheet.
constexpr const char* kPlaySheetFrame = "mkl_1.png";

class RetryTrialFlowTest : public orbis::test::MapScreenTest {
protected:
    void SetUp() override {
        MapScreenTest::SetUp();
        // The real play screen; the gift offer after a level only by name.
        GameView_Play::registerView();
        RecordingView::registerAs("GiftLayer");
        ASSERT_GE(Vesk_ConfigSeeder::seedMissing({"map.db"}), 0);
        openLevels(kLevel + 1);
        finishScreenGuides();
        finishGuides({18});
        setLives(5, 0);
        PetComponent::getInstance()->addNewPet(1);
        PetComponent::getInstance()->addNewPet(2);
        GameData::getInstance()->setCurrentPet(1);
    }

    template <class T>
    T* live(const char* name) {
        return dynamic_cast<T*>(Vesk_Mgr_DynamicView::getViewWithViewType(name));
    }
    template <class T>
    T* waitFor(const char* name, double seconds) {
        const double from = elapsed();
        while (live<T>(name) == nullptr && elapsed() - from < seconds) {
            frames(1);
        }
        return live<T>(name);
    }
    // The play screen, its goal intro gone.
    GameView_Play* waitForPlay() {
        for (int i = 0; i < 900; ++i) {
            GameView_Play* play = live<GameView_Play>(GameView_Play::kViewName);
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
        return waitFor<BattleScoreLayer>(BattleScoreLayer::kViewName, NoMoreMoves::kCountdownSeconds + 4.0);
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
    auto* dialog = waitFor<GameView_LevelInfo>("GameView_LevelInfo", 2.0);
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
