// A new player's first minute of level 1, in the real host. For many
// seeds: the level opens under the tutorial's first step, the player drags
// the two cells it lights (found from the step's own rectangles and the
// board's geometry, as a finger would aim at them), the swap plays as a
// move, and the tutorial goes on to the step that shows the goal. And on a
// level table of a resource update whose level 1 deals a random board: a
// first board the step cannot be played on ends the step, and once the
// tutorial's other steps are tapped through the player swaps; a board it
// can be played on keeps the step.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DesktopHost.h"
#include "InProcessHost.h"
#include "GameData/GameData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_MatchGrid.h"
#include "GameLogic/GameMode/GameModel_PossibleMoves.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "Guide/GuideScene.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/InputInjector.h"
#include "support/GameTestSupport.h"

namespace orbis {
namespace {

class TutorialHostTest : public InProcessHostTest {
protected:
    void SetUp() override {
        InProcessHostTest::SetUp();
        m_options.viewName = GameView_Play::kViewName;
        m_options.viewParameter = "1";
    }

    // The step on screen, when it is that step of level 1's guide.
    static const Guide_Node* shownStep(int step) {
        GuideScene* overlay = GuideScene::getInstance();
        if (overlay == nullptr || overlay->getCurrentGuideStepIndex() != step) {
            return nullptr;
        }
        const Guide* guide = overlay->getGuideByMapId(1);
        const Guide_Node* shown = overlay->getCurrentNode();
        return guide != nullptr && overlay->getCurrentGuideId() == guide->m_nId ? shown : nullptr;
    }
    // Level 1 open for the player; with `step` above 0, under that step of
    // its guide.
    static bool levelOpen(int step) {
        GameView_Play* play = playScreen();
        return play != nullptr && play->getChessboard() != nullptr && play->getChessboard()->isPlayerOperatingMode() &&
               (step == 0 || shownStep(step) != nullptr);
    }
    // A finger dragged from one cell's centre to a neighbour's.
    static void drag(GameWidget_Chessboard* board, const std::pair<int, int>& from, const std::pair<int, int>& to) {
        const eng::Vec2 a = board->convertToWorldSpace(board->getItemPos(from.first, from.second));
        const eng::Vec2 b = board->convertToWorldSpace(board->getItemPos(to.first, to.second));
        eng::InputInjector* input = eng::Director::getInstance()->getInputInjector();
        input->injectTouchBegan(1, a.x, a.y);
        input->injectTouchMoved(1, (a.x + b.x) / 2, (a.y + b.y) / 2);
        input->injectTouchMoved(1, b.x, b.y);
        input->injectTouchEnded(1, b.x, b.y);
    }
};

class TutorialFirstSwapTest : public TutorialHostTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        TutorialHostTest::SetUp();
        m_options.seed = GetParam();
    }
};

TEST_P(TutorialFirstSwapTest, DraggingTheLitCellsPlaysAMoveAndTheGoalStepFollows) {
    DesktopHost host(m_options);
    ASSERT_EQ(host.start(), 0);
    ASSERT_TRUE(stepUntil(
        host, [] { return levelOpen(1) && shownStep(1)->m_pBoard != nullptr; }, 1800))
        << "level 1 did not open under its guide's first step";
    GameView_Play* play = playScreen();
    GameWidget_Chessboard* board = play->getChessboard();
    GameModel_Chessboard* model = play->getChessboardModel();
    const std::vector<Battle> lit = shownStep(1)->m_pBoard->m_vCells;
    ASSERT_FALSE(lit.empty()) << "the first step lights no cell";

    // Two neighbouring lit cells, the first in reading order of the step's
    // rectangles and its right or upper neighbour.
    const auto isLit = [&lit](int x, int y) {
        for (const Battle& cell : lit) {
            if (cell.containsCell(x, y)) return true;
        }
        return false;
    };
    std::pair<int, int> from{-1, -1};
    std::pair<int, int> to{-1, -1};
    for (const Battle& cell : lit) {
        for (int y = cell.m_nY; y < cell.m_nY + cell.m_nH && from.first < 0; ++y) {
            for (int x = cell.m_nX; x < cell.m_nX + cell.m_nW && from.first < 0; ++x) {
                if (isLit(x + 1, y)) {
                    from = {x, y};
                    to = {x + 1, y};
                } else if (isLit(x, y + 1)) {
                    from = {x, y};
                    to = {x, y + 1};
                }
            }
        }
    }
    ASSERT_GE(from.first, 0) << "no two lit cells lie side by side";

    const int movesBefore = model->getPlaySteps();
    drag(board, from, to);

    ASSERT_TRUE(stepUntil(
        host,
        [] {
            const Guide_Node* second = shownStep(2);
            return second != nullptr && second->m_pBoard != nullptr && second->m_pBoard->m_nTarget == 1;
        },
        1800))
        << "the goal step did not follow the drag of (" << from.first << "," << from.second << ") to (" << to.first
        << "," << to.second << ")";
    EXPECT_EQ(model->getPlaySteps(), movesBefore - 1) << "the drag did not play as a move";
    EXPECT_EQ(host.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TutorialFirstSwapTest, ::testing::Range(1, 31));

// The first line move of the board's possible moves: its mover and the
// neighbour it steps to. False when the board has none.
bool firstMove(const GameModel_Chessboard& model, std::pair<int, int>& from, std::pair<int, int>& to) {
    GameModel_MatchGrid grid;
    grid.build(model.m_vCells, model.getCols(), model.getRows());
    GameModel_PossibleMoves moves;
    moves.search(grid);
    for (const GameModel_PossibleMoves::Move& move : moves.moves()) {
        if (move.length == 7) {
            from = {move.bytes[1], move.bytes[2]};
            model.getMovetoXY(from.first, from.second, move.bytes[0], to.first, to.second);
            return true;
        }
    }
    return false;
}

TEST_F(TutorialHostTest, AFirstBoardTheStepWasNotWrittenForEndsTheStepAndLeavesThePlayerAMove) {
    // Level 1 of this table deals its first board at random; with seed 1
    // the two lit cells make no run, with seed 9 they do.
    std::filesystem::create_directories(m_dir / "game_cfg");
    std::filesystem::copy_file(ORBIS_SCRIPT_LEVELS_DB, m_dir / "game_cfg" / "map.db");
    const std::string warning = "no swap into its cells makes a run on this board; the step ends";
    struct Case {
        int seed;
        bool playable;
    } cases[] = {{1, false}, {9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        orbis::test::GameTestSupport::endTest();
        orbis::test::GameTestSupport::beginTest();
        std::filesystem::remove(m_dir / "userData.txt");
        m_options.seed = c.seed;
        eng::LogCapture log;
        DesktopHost host(m_options);
        ASSERT_EQ(host.start(), 0);
        ASSERT_TRUE(stepUntil(
            host, [] { return levelOpen(0) && GameData::getInstance()->m_bGuideRunning; }, 1800))
            << "level 1 did not open under its guide";
        GameWidget_Chessboard* board = playScreen()->getChessboard();
        GameModel_Chessboard* model = playScreen()->getChessboardModel();
        if (c.playable) {
            // The step stays until its swap is made.
            ASSERT_TRUE(stepUntil(
                host, [] { return shownStep(1) != nullptr; }, 60));
            for (int i = 0; i < 300; ++i) ASSERT_TRUE(host.step());
            EXPECT_NE(shownStep(1), nullptr) << "the step the board can be played under ended";
            EXPECT_FALSE(log.contains(eng::LogLevel::Warn, warning)) << log.text();
            EXPECT_EQ(host.finish(), 0);
            continue;
        }
        // The step ends at once; the goal and moves steps go on a tap each.
        ASSERT_TRUE(stepUntil(
            host, [] { return shownStep(2) != nullptr; }, 60))
            << "the stuck step did not end";
        EXPECT_TRUE(log.contains(eng::LogLevel::Warn, "guide 101 step 1: " + warning)) << log.text();
        const eng::Size frame = eng::Director::getInstance()->getVisibleSize();
        for (int step : {2, 3}) {
            ASSERT_TRUE(stepUntil(
                host, [step] { return shownStep(step) != nullptr; }, 120))
                << "step " << step;
            for (int i = 0; i < 40; ++i) ASSERT_TRUE(host.step());
            eng::Director::getInstance()->getInputInjector()->tap(eng::Vec2(frame.width / 2, frame.height / 4));
        }
        ASSERT_TRUE(stepUntil(
            host, [] { return !GameData::getInstance()->m_bGuideRunning; }, 120))
            << "the guide did not end";
        std::pair<int, int> from;
        std::pair<int, int> to;
        ASSERT_TRUE(firstMove(*model, from, to)) << "the board has no move";
        const int movesBefore = model->getPlaySteps();
        drag(board, from, to);
        ASSERT_TRUE(stepUntil(
            host, [model, movesBefore] { return model->getPlaySteps() == movesBefore - 1; }, 120))
            << "the player's swap of (" << from.first << "," << from.second << ") to (" << to.first << "," << to.second
            << ") did not play";
        EXPECT_EQ(host.finish(), 0);
    }
}

}  // namespace
}  // namespace orbis
