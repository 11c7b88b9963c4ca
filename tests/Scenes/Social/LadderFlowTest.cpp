// The ladder's road under the real play screen, for a player past level 12:
// the day's ladder data from the backend opens the ladder screen as the map
// opens it, Play starts the match ("startLadder"), the arena match
// ("GameView_Play" "-1") is played with swaps from the model's possible
// moves dragged on the board by the input injector until its time runs out,
// the result counts the score in, the new rank's wheel spins and pays, and
// the way back to the map ("isGoRankingListScene_1") gives a ladder screen
// with the new ladder score. Only the map is a recording view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/CheckPoint.h"
#include "GameData/LevelComponent.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "LadderScreenTest.h"
#include "RoundDriver.h"
#include "Scenes/Social/AwardLayer.h"
#include "Scenes/Social/LadderClearingLayer.h"
#include "Scenes/Social/RankingListScene.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/Director.h"
#include "core/InputInjector.h"
#include "object/RefPtr.h"

namespace {

using orbis::test::RecordingView;

class LadderFlowTest : public orbis::test::LadderScreenTest {
protected:
    void SetUp() override {
        LadderScreenTest::SetUp();
        // The real play screen, not the fixture's recording view.
        Vesk_Mgr_DynamicView::registerType<GameView_Play>();
        std::vector<CheckPoint> records;
        for (int id = 1; id <= 13; ++id) {
            records.emplace_back(id, id < 13 ? 1000 : 0, id < 13 ? 2 : 0, false, false);
        }
        LevelComponent::getInstance()->setCheckpointList(records);
        for (int guide : {2, 6, 11, 17, 19}) {
            game()->setGuideIndex(guide);
        }
        setBalances(50, 0, 10, 20);
    }

    template <class T>
    static T* live(const char* name) {
        return dynamic_cast<T*>(Vesk_Mgr_DynamicView::getViewWithViewType(name));
    }
    // The ladder screen as the map opens it on a successful
    // "notify_ladder_data".
    RankingListScene* openAsTheMapDoes() {
        RankingListScene* screen = RankingListScene::createMe("");
        if (screen != nullptr) {
            gameLayer()->getContentLayer()->getChildren().back()->addChild(screen, 2);
            screen->updateJJCView();
            advance(0.5);
        }
        return screen;
    }
    // A swap of the model's possible moves, dragged on the board.
    static void dragSwap(GameWidget_Chessboard* board, RoundDriver& player) {
        int x = 0, y = 0, dir = 0;
        if (!player.chooseSwap(x, y, dir)) {
            return;
        }
        const float reach = 40.0f;
        const float dx = dir == 2 ? reach : dir == 8 ? -reach : 0.0f;
        const float dy = dir == 1 ? reach : dir == 4 ? -reach : 0.0f;
        const eng::Vec2 from = board->convertToWorldSpace(board->getItemPos(x, y));
        const eng::Vec2 to = board->convertToWorldSpace(board->getItemPos(x, y) + eng::Vec2(dx, dy));
        eng::InputInjector* input = eng::Director::getInstance()->getInputInjector();
        input->injectTouchBegan(1, from.x, from.y);
        input->injectTouchMoved(1, to.x, to.y);
        input->injectTouchEnded(1, to.x, to.y);
    }
};

TEST_F(LadderFlowTest, FromTheLadderDataThroughAMatchAndTheWheelBackToTheLadderScreen) {
    // Second of the day's ranking: any score above 50 makes the player first,
    // whose rank has a wheel.
    ladder()->m_nLadderScore = 850;
    reply("getLadderData", R"({"ladderData":[900,700,500,300,100],"ladderNum":3,"lastTime":3600})");
    game()->getLadderData();
    ASSERT_EQ(bus().postsOf("notify_ladder_data").size(), 1u);
    EXPECT_EQ(bus().postsOf("notify_ladder_data")[0].payload, "1_3600");
    ASSERT_EQ(game()->getRank(), 2);

    RankingListScene* screen = openAsTheMapDoes();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(textOf(screen, "ScoreNumLabel"), "850");
    reply("startLadder", R"({"ladderNum":2})");
    ASSERT_TRUE(tapWidget(screen, "PlayButton"));
    EXPECT_EQ(sent().back(), "startLadder");
    frames(3);
    GameView_Play* play = live<GameView_Play>(GameView_Play::kViewName);
    ASSERT_NE(play, nullptr) << log().text();
    eng::RefPtr<GameView_Play> keep(play);
    EXPECT_EQ(play->getParameter(), "-1");
    GameModel_Chessboard* model = play->getChessboardModel();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->isArenaMode());
    // A shorter match than the arena's minute keeps the run short.
    model->add_playTime(-40);

    RoundDriver::seedAll(9);
    RoundDriver player(*model, 9);
    LadderClearingLayer* result = nullptr;
    int drags = 0;
    const double start = elapsed();
    while (result == nullptr && elapsed() - start < 120.0) {
        GameWidget_Chessboard* board = play->getChessboard();
        if (board != nullptr && board->isPlayerOperatingMode() && play->getUIState() == 1) {
            dragSwap(board, player);
            ++drags;
        }
        frames(10);
        result = live<LadderClearingLayer>(LadderClearingLayer::kViewName);
    }
    ASSERT_NE(result, nullptr) << "the match did not end in its result\n" << log().text();
    eng::RefPtr<LadderClearingLayer> keepResult(result);
    EXPECT_GT(drags, 3);
    const int score = static_cast<int>(model->m_nScore);
    ASSERT_GT(score, 50) << "the match scored too little to move up";
    EXPECT_EQ(result->getMatchScore(), score);
    EXPECT_EQ(game()->getLadderScore(), 850 + score);
    EXPECT_EQ(result->getRank(), 1);
    EXPECT_TRUE(result->isRewardPending());
    advance(2.0);
    EXPECT_EQ(result->getStepsLeft(), 0);

    ASSERT_TRUE(tapWidget(result, "GetButton"));
    advance(1.0);
    AwardLayer* wheel = live<AwardLayer>(AwardLayer::kViewName);
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->isFromResult());
    EXPECT_TRUE(wheel->isSpinning());
    const int drawn = wheel->getResultIndex();
    advance(8.5);
    ASSERT_FALSE(wheel->isSpinning());
    const int prize1[] = {10, 20, 30};
    ASSERT_TRUE(tapWidget(wheel, "GetButton"));
    EXPECT_EQ(game()->getMacaron1(), 10 + prize1[drawn]);
    advance(0.5);
    EXPECT_EQ(RecordingView::created("MapScene").size(), 1u);
    EXPECT_EQ(RecordingView::created("MapScene")[0].parameter, "isGoRankingListScene_1");

    // The map asks for the data again and opens a new ladder screen.
    game()->getLadderData();
    RankingListScene* again = openAsTheMapDoes();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(textOf(again, "ScoreNumLabel"), std::to_string(850 + score));
    EXPECT_EQ(again->getPendingReward(), -1) << "the prize was claimed";
}

}  // namespace
