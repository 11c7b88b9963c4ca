// The touch rules of the board as one table of gestures and what they do:
// the drag threshold and its direction, one swap per touch, tap-tap from
// the first cell, diagonal and same-cell taps, the board's edge, pieces
// that cannot be swapped or touched, a locked board.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "Guide/GuideScene.h"
#include "RoundPlaybackFixture.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/InputInjector.h"

namespace {

// Top row first. Swapping the 5 at (2, 2) with any neighbour makes no
// run; (3, 2) holds a pinned piece and (3, 1) a covered one.
const char* const kTouchBoard = R"(
    1 2 1 3   4
    2 1 4 5   6
    3 4 5 9   2
    4 5 6 2+k 4
    1 1 2 1   3
)";

// The screen a level's tutorial is shown over (the play screen's place):
// it answers every element the tutorial asks for with an empty area.
class GuidedScreen : public Abs_Vesk_UI_View {
public:
    explicit GuidedScreen(const std::string& /*parameter*/) {}
    static GuidedScreen* create() { return Vesk_Mgr_DynamicView::createMeFor<GuidedScreen>("GuidedScreen", ""); }
};

struct TouchStep {
    char kind;  // 'b' began, 'm' moved, 'e' ended, 't' a tap
    int x, y;   // the cell the touch is measured from
    float dx, dy;
};

struct Outcome {
    int swapDir;     // the direction of the swap tried, 0 none
    int swapSounds;  // "fx_10" plays
    int stepPosts;   // the step counter shown again
    bool selected;
    int selX, selY;
};

struct Gesture {
    const char* what;
    std::vector<TouchStep> steps;
    Outcome outcome;
    bool locked = false;
    // Level 1's tutorial runs: its first step allows swaps onto (2, 3)
    // and (3, 3) only.
    bool guided = false;
};

class TouchTest : public RoundPlaybackTest {
protected:
    void play(const std::vector<TouchStep>& steps) {
        for (const TouchStep& s : steps) {
            const eng::Vec2 at = boardPoint(s.x, s.y, s.dx, s.dy);
            switch (s.kind) {
            case 'b':
                input()->injectTouchBegan(1, at.x, at.y);
                break;
            case 'm':
                input()->injectTouchMoved(1, at.x, at.y);
                break;
            case 'e':
                input()->injectTouchEnded(1, at.x, at.y);
                break;
            default:
                input()->tap(at);
                break;
            }
        }
    }
};

TEST_F(TouchTest, GesturesAndWhatTheyDo) {
    const float cell = 78.0f;
    const float threshold = cell * 0.375f;  // 29.25 points
    const Gesture gestures[] = {
        {"a drag of exactly the threshold does not swap",
         {{'b', 2, 2, 0, 0}, {'m', 2, 2, 0, threshold}, {'e', 2, 2, 0, threshold}},
         {0, 0, 0, true, 2, 2}},
        {"a drag just beyond it swaps",
         {{'b', 2, 2, 0, 0}, {'m', 2, 2, 0, threshold + 0.1f}, {'e', 2, 2, 0, threshold + 0.1f}},
         {DIR_UP, 2, 1, false, 2, 2}},
        {"the larger component decides: up", {{'b', 2, 2, 0, 0}, {'m', 2, 2, 10, 30}}, {DIR_UP, 2, 1, false, 2, 2}},
        {"down", {{'b', 2, 2, 0, 0}, {'m', 2, 2, -10, -30}}, {DIR_DOWN, 2, 1, false, 2, 2}},
        {"left", {{'b', 2, 2, 0, 0}, {'m', 2, 2, -30, 10}}, {DIR_LEFT, 2, 1, false, 2, 2}},
        {"an exact diagonal goes left", {{'b', 2, 2, 0, 0}, {'m', 2, 2, 30, 30}}, {DIR_LEFT, 2, 1, false, 2, 2}},
        {"one swap per touch",
         {{'b', 2, 2, 0, 0}, {'m', 2, 2, 0, 40}, {'m', 2, 2, 0, -80}, {'m', 2, 2, 80, 0}, {'e', 2, 2, 80, 0}},
         {DIR_UP, 2, 1, false, 2, 2}},
        {"a tap, then a tap on a neighbour swaps from the first cell",
         {{'t', 2, 2, 0, 0}, {'t', 1, 2, 0, 0}},
         {DIR_LEFT, 2, 1, false, 2, 2}},
        {"a tap, then a tap on a diagonal neighbour selects that cell",
         {{'t', 2, 2, 0, 0}, {'t', 1, 3, 0, 0}},
         {0, 0, 0, true, 1, 3}},
        {"a second tap on the selected cell clears the selection",
         {{'t', 2, 2, 0, 0}, {'t', 2, 2, 0, 0}},
         {0, 0, 0, false, -1, -1}},
        {"a swap over the board's edge only sounds",
         {{'b', 2, 4, 0, 0}, {'m', 2, 4, 0, 40}},
         {DIR_UP, 1, 0, false, 2, 4}},
        {"a pinned neighbour only sounds", {{'b', 2, 2, 0, 0}, {'m', 2, 2, 40, 0}}, {DIR_RIGHT, 1, 0, false, 2, 2}},
        {"a covered piece is not taken", {{'b', 3, 1, 0, 0}, {'m', 3, 1, 0, 40}}, {0, 0, 0, false, -1, -1}},
        {"a touch off the board is not taken", {{'b', 0, 0, -50, 0}, {'m', 0, 0, -50, 50}}, {0, 0, 0, false, -1, -1}},
        {"a locked board takes no touch", {{'b', 2, 2, 0, 0}, {'m', 2, 2, 40, 0}}, {0, 0, 0, false, -1, -1}, true},
        {"the tutorial allows a swap onto its rectangle",
         {{'b', 2, 2, 0, 0}, {'m', 2, 2, 0, 40}},
         {DIR_UP, 2, 1, false, 2, 2},
         false,
         true},
        {"the tutorial refuses any other swap, silently",
         {{'b', 2, 2, 0, 0}, {'m', 2, 2, -40, 0}},
         {DIR_LEFT, 0, 0, false, 2, 2},
         false,
         true},
        {"a tap, then a tap on a neighbour outside the rectangle",
         {{'t', 2, 2, 0, 0}, {'t', 2, 1, 0, 0}},
         {DIR_DOWN, 0, 0, false, 2, 2},
         false,
         true},
    };
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.what);
        if (m_pView) {
            m_pView->removeFromParent();
            m_pView = nullptr;
        }
        ASSERT_TRUE(start(kTouchBoard));
        if (gesture.locked) {
            m_pView->setGameOperatingMode(false);
            clearRecords();
        }
        GuideScene* guide = nullptr;
        GuidedScreen* screen = nullptr;
        if (gesture.guided) {
            // As the start-up logic leaves the overlay, then the level's
            // guide started over its screen. The overlay's own filter of
            // touches is switched off: only the board's is under test.
            LevelComponent::getInstance()->addCheckpoint(CheckPoint(1, 0, 0, false, false));
            guide = GuideScene::createMe("");
            ASSERT_NE(nullptr, guide);
            guide->setVisible(false);
            guide->setTouchEnable(false);
            gameLayer()->addChild(guide, 16);
            screen = GuidedScreen::create();
            ASSERT_NE(nullptr, screen);
            gameLayer()->addView(screen);
            step();
            ASSERT_TRUE(GuideScene::showGuideSceneOnBattle(screen, 1));
            ASSERT_TRUE(GameData::getInstance()->m_bGuideRunning);
            guide->setTouchEnable(false);
            clearRecords();
        }
        play(gesture.steps);
        runFor(0.5, kCoarse);
        const Outcome& want = gesture.outcome;
        EXPECT_EQ(want.swapDir, m_pView->getSwapDir());
        EXPECT_EQ(want.swapSounds, static_cast<int>(effectTimes("fx_10").size()));
        EXPECT_EQ(want.stepPosts, static_cast<int>(posts(GameWidget_Chessboard::s_szStepChange).size()));
        EXPECT_EQ(want.selected, m_pView->isCellSelected());
        EXPECT_EQ(want.selX, m_pView->getSelectedX());
        EXPECT_EQ(want.selY, m_pView->getSelectedY());
        // No swap here makes a run: no move is used and input is back.
        EXPECT_EQ(0, m_board.m_nStepsUsed);
        EXPECT_EQ(!gesture.locked, m_pView->isPlayerOperatingMode());
        // A cell still selected shows it.
        if (want.selected) {
            EXPECT_EQ(GameWidget_Chessboard::ANI_SELECTED, piece(want.selX, want.selY)->getAniStatus());
        }
        input()->injectTouchCancelled(1, 0, 0);
        if (guide) {
            guide->removeFromParent();
            screen->removeFromParent();
            GameData::getInstance()->clearGuideData();
            LevelComponent::getInstance()->setCheckpointList({});
        }
    }
}

TEST_F(TouchTest, ASwapThatMakesARunLocksTheBoardAndExchangesTheCellTags) {
    ASSERT_TRUE(start("1 2 1 3 4\n2 1 4 5 6\n3 4 5 6 2\n4 5 6 2 4\n1 1 2 1 3"));
    GameWidget_ChessPiece* moving = piece(1, 4);
    GameWidget_ChessPiece* other = piece(1, 3);
    swap(1, 4, DIR_DOWN);
    EXPECT_FALSE(m_pView->isPlayerOperatingMode());
    EXPECT_EQ(SWAP_RUNS, m_pView->getSwapResult().m_nCode);
    // The tags follow the model at once; the mover passes above until it
    // arrives.
    EXPECT_EQ(m_board.getItemTag(1, 3), moving->getTag());
    EXPECT_EQ(m_board.getItemTag(1, 4), other->getTag());
    EXPECT_EQ(7, moving->getLocalZOrder());
    runFor(0.16);
    EXPECT_EQ(6, moving->getLocalZOrder());
    EXPECT_EQ(m_pView->getItemPos(1, 3), moving->getPosition());
    EXPECT_EQ(1, m_board.m_nStepsUsed);
    EXPECT_EQ(1u, effectTimes("fx_10").size());
    // Touches wait until the round is over.
    tap(0, 0);
    EXPECT_FALSE(m_pView->isCellSelected());
}

}  // namespace

namespace {

TEST_F(TouchTest, ASwapRoundUnderATutorialHidesItsStepAndMovesItOnAtTheRoundEnd) {
    // (2, 2) up makes 5 5 5 in row 3, on the tutorial's rectangle.
    ASSERT_TRUE(start("1 2 1 3 4\n2 5 4 5 6\n3 4 5 6 2\n4 1 6 2 4\n1 3 2 1 3"));
    LevelComponent::getInstance()->addCheckpoint(CheckPoint(1, 0, 0, false, false));
    GuideScene* guide = GuideScene::createMe("");
    ASSERT_NE(nullptr, guide);
    gameLayer()->addChild(guide, 16);
    GuidedScreen* screen = GuidedScreen::create();
    gameLayer()->addView(screen);
    step();
    ASSERT_TRUE(GuideScene::showGuideSceneOnBattle(screen, 1));
    guide->setTouchEnable(false);
    ASSERT_NE(nullptr, guide->getPanel());
    swap(2, 2, DIR_UP);
    EXPECT_EQ(SWAP_RUNS, m_pView->getSwapResult().m_nCode);
    // The step's display goes while the pieces move; the step stays.
    EXPECT_EQ(nullptr, guide->getPanel());
    EXPECT_EQ(1, guide->getCurrentGuideStepIndex());
    ASSERT_TRUE(runUntilInput());
    EXPECT_EQ(2, guide->getCurrentGuideStepIndex());
    EXPECT_NE(nullptr, guide->getPanel());
    guide->removeFromParent();
    screen->removeFromParent();
}

}  // namespace
