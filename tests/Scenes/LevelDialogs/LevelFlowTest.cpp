// The level dialogs under the real play screen: a sample level runs out of
// moves and the out-of-moves offer opens, pack 1 is bought and the level
// goes on with five more moves; then the pause panel, Quit, the quit
// confirmation and OK, after which the play screen leaves the level for
// the result view once its HUD has slid out. Only the views that follow the
// level (the result, the map, the shops) are recording views.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/DreamComponent.h"
#include "GameData/ResComponent.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "LevelDialogFixture.h"
#include "Scenes/LevelDialogs/NoMoreMoves.h"
#include "Scenes/LevelDialogs/PauseLayer.h"
#include "Scenes/LevelDialogs/QuitLevelDialog.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "render/Label.h"
#include "support/RecordingView.h"

namespace {

using orbis::test::RecordingView;

class LevelFlowTest : public LevelDialogTest {
protected:
    using LevelDialogTest::LevelDialogTest;

    void SetUp() override {
        LevelDialogTest::SetUp();
        for (const char* name : {"BattleScoreLayer", "MapScene", "GameView_LevelInfo"}) {
            RecordingView::registerAs(name);
        }
        DreamComponent::getInstance()->readDreamConfig();
    }

    // The level opened as the map opens it, the goal intro gone and the
    // HUD slid in.
    GameView_Play* startLevel(const std::string& parameter) {
        app()->jumpView(GameView_Play::kViewName, parameter, 0.0f);
        frames(2);
        auto* play = dynamic_cast<GameView_Play*>(Vesk_Mgr_DynamicView::getViewWithViewType(GameView_Play::kViewName));
        if (play == nullptr) {
            ADD_FAILURE() << "the play screen did not open\n" << log().text();
            return nullptr;
        }
        for (int i = 0; i < 600 && !(play->getUIState() == 1 && play->getStartTipsState() == 1); ++i) {
            frames(1);
        }
        EXPECT_EQ(play->getUIState(), 1);
        EXPECT_EQ(play->getStartTipsState(), 1);
        return play;
    }

    template <class T>
    T* live(const char* name) {
        return dynamic_cast<T*>(Vesk_Mgr_DynamicView::getViewWithViewType(name));
    }
};

TEST_F(LevelFlowTest, PackOneGivesFiveMovesThenPauseQuitAndOkLeaveForTheResult) {
    GameView_Play* play = startLevel("12");
    ASSERT_NE(play, nullptr);
    eng::RefPtr<GameView_Play> keep(play);
    GameModel_Chessboard* model = play->getChessboardModel();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(GameModel_Chessboard::csp_instance, model);
    setToolCount(NoMoreMoves::kToolId, 0);
    setBalances(1000, 5000, 0, 0);

    // The last move is made: the board takes no more input and tells the
    // scene the level is lost.
    model->m_nExtraSteps = 0;
    model->m_nStepsUsed = model->m_nStepLimit;
    ASSERT_EQ(model->getPlaySteps(), 0);
    play->getChessboard()->setGameOperatingMode(false);
    bus().clear();
    app()->postNotify("notify_chessboard_end_play_failure", "", true);
    frames(2);
    auto* offer = live<NoMoreMoves>(NoMoreMoves::kViewName);
    ASSERT_NE(offer, nullptr) << log().text();
    eng::RefPtr<NoMoreMoves> keepOffer(offer);
    EXPECT_EQ(offer->getCountdownLabel()->getString(), "10");
    EXPECT_EQ(textOf(offer, "ValueLabel_1"), "90");

    // Pack 1, in gold, tapped after the entrance.
    advance(0.5);
    ASSERT_TRUE(tapWidget(offer, "BuyMoveButton_1"));
    advance(0.6);
    EXPECT_FALSE(inTree(offer));
    EXPECT_EQ(ResComponent::getInstance()->getMoney(), 910);
    EXPECT_EQ(toolCount(NoMoreMoves::kToolId), 0);
    EXPECT_EQ(bus().count("notify_chessboard_add_steps_5"), 1u);
    EXPECT_EQ(bus().count("notify_chessboard_add_pet_energy"), 0u);
    EXPECT_EQ(model->getPlaySteps(), 5);
    EXPECT_TRUE(play->getChessboard()->isPlayerOperatingMode());
    // The countdown that was running out does not end the level afterwards.
    advance(11.0);
    EXPECT_EQ(bus().count("notify_chessboard_play_ani_exit"), 0u);
    EXPECT_TRUE(RecordingView::created("BattleScoreLayer").empty());
    EXPECT_EQ(model->getPlaySteps(), 5);

    // The pause button's panel, added to the scene itself.
    Abs_Vesk_UI_View* made = Vesk_Mgr_DynamicView::createView(PauseLayer::kViewName, "");
    auto* panel = dynamic_cast<PauseLayer*>(made);
    ASSERT_NE(panel, nullptr);
    eng::RefPtr<PauseLayer> keepPanel(panel);
    panel->setTag(PauseLayer::kTag);
    bus().clear();
    play->addChild(panel, PauseLayer::kZOrder);
    advance(0.5);
    EXPECT_EQ(bus().count("notify_chessboard_game_pause"), 1u);
    ASSERT_TRUE(tapWidget(panel, "QuitButton"));
    advance(0.5);
    EXPECT_FALSE(inTree(panel));
    EXPECT_EQ(bus().count("notify_chessboard_game_resume"), 0u);

    // The scene answers Quit with the quit confirmation of a normal level.
    auto* confirm = live<QuitLevelDialog>(QuitLevelDialog::kViewName);
    ASSERT_NE(confirm, nullptr) << log().text();
    eng::RefPtr<QuitLevelDialog> keepConfirm(confirm);
    EXPECT_TRUE(inTree(confirm));
    EXPECT_EQ(bus().count("notify_chessboard_game_pause"), 2u);
    ASSERT_TRUE(tapWidget(confirm, "OKButton"));
    // Within the exit and the next tick the result is not open yet: the
    // scene queues it behind the HUD's slide-out.
    advance(0.5);
    EXPECT_FALSE(inTree(confirm));
    const auto shown = bus().postsOf("notify_chessboard_show_pause");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].payload, "0");
    EXPECT_EQ(shown[1].payload, "1");
    EXPECT_FALSE(shown[1].immediate);
    EXPECT_EQ(bus().count("notify_chessboard_game_resume"), 0u);
    EXPECT_TRUE(RecordingView::created("BattleScoreLayer").empty());
    advance(2.0);
    const std::vector<RecordingView::Entry> results = RecordingView::created("BattleScoreLayer");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].parameter, "-1");
    EXPECT_TRUE(RecordingView::created("MapScene").empty());
}

}  // namespace
