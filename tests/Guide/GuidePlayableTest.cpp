// Every step of the sample pack's "guide.xml" that narrows the board to
// cells can be played on its level's first board, whatever the seed: among
// the swaps the step lets through (started where the player can touch and
// aimed at one of its rectangles) one is legal and makes a run; a step
// that follows the choice of a booster instead has a cell the booster can
// be used on where the player can touch. A step that fails names its
// guide, its step, its level and the seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "Guide/GuideScene.h"
#include "RoundDriverLevels.h"
#include "Vesk/Vesk_DefaultEngine.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Rand48.h"
#include "support/GameTestSupport.h"

namespace {

constexpr int kSeeds = 60;
const int kDirections[] = {DIR_UP, DIR_RIGHT, DIR_DOWN, DIR_LEFT};

using Cell = std::pair<int, int>;

std::string sampleScript() {
    std::ifstream in(std::string(ORBIS_SOURCE_DIR) + "/Resources/" + GuideScene::kScriptFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool inRectangles(const Guide_Board& board, int x, int y) {
    for (const Battle& cell : board.m_vCells) {
        if (cell.containsCell(x, y)) {
            return true;
        }
    }
    return false;
}

// The cells a touch can start on while the step shows: a lone narrowing
// hand lets touches through only at its target (here a board cell); any
// other step lets them through its holes, which on the board are its
// rectangles. A narrowing hand aimed at something else opens no cell.
std::set<Cell> touchableCells(const Guide_Node& step, int cols, int rows) {
    std::set<Cell> cells;
    if (step.m_vImages.size() == 1 && step.m_vImages.front().m_nKind == Guide_Image::kKindNarrowing) {
        const Guide_Image& hand = step.m_vImages.front();
        if (hand.m_sMaskName.empty() && (hand.m_nCellX > -1 || hand.m_nCellY > 0)) {
            cells.insert({hand.m_nCellX, hand.m_nCellY});
        }
        return cells;
    }
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            if (inRectangles(*step.m_pBoard, x, y)) {
                cells.insert({x, y});
            }
        }
    }
    return cells;
}

// The step before this one highlights a booster: choosing it moves the
// guide on, and this step waits for the booster's target.
bool followsABooster(const Guide& guide, const Guide_Node& step) {
    return std::any_of(guide.m_vNodes.begin(), guide.m_vNodes.end(), [&step](const Guide_Node& other) {
        return other.m_nStep == step.m_nStep - 1 && other.m_pBoard != nullptr && other.m_pBoard->m_nPropId > 0;
    });
}

class GuidePlayableTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::GameTestSupport::beginTest(); }
    void TearDown() override {
        Vesk_DefaultEngine::reset();
        orbis::test::GameTestSupport::endTest();
    }

    static void seed(int seed) {
        Vesk_Helper::rndSeed(seed);
        Vesk_Rand48::seed(seed);
        Vesk_DefaultEngine::seed(static_cast<Vesk_DefaultEngine::Engine::result_type>(seed));
    }
};

TEST_F(GuidePlayableTest, EveryStepThatNarrowsTheBoardHasASwapThatMakesARunOnEveryFirstBoard) {
    const std::vector<Guide> guides = GuideScene::parseScript(sampleScript(), GuideScene::kScriptFile);
    ASSERT_FALSE(guides.empty());
    RoundDriverLevels levels(ORBIS_BINARY_DIR, ORBIS_SOURCE_DIR);
    std::string reason;
    ASSERT_TRUE(levels.ready(reason)) << reason;

    int stepsChecked = 0;
    for (const Guide& guide : guides) {
        for (const Guide_Node& step : guide.m_vNodes) {
            if (step.m_pBoard == nullptr || step.m_pBoard->m_vCells.empty()) {
                continue;
            }
            const std::string where = "guide " + std::to_string(guide.m_nId) + " step " + std::to_string(step.m_nStep) +
                                      " (level " + std::to_string(guide.m_nCheckPoint) + ")";
            // Board cells are asked for on the play screen only, which runs
            // the level guides.
            ASSERT_EQ(guide.m_nType, Guide::kTypeLevel) << where << " narrows the board but is no level guide";
            const RoundDriverLevels::Level level{false, guide.m_nCheckPoint};
            ++stepsChecked;
            for (int s = 1; s <= kSeeds; ++s) {
                seed(s);
                GameModel_Chessboard first;
                ASSERT_TRUE(RoundDriverLevels::load(first, level)) << where << ": the level does not load";
                const std::set<Cell> touchable = touchableCells(step, first.getCols(), first.getRows());
                ASSERT_FALSE(touchable.empty()) << where << ": no board cell takes a touch";
                if (followsABooster(guide, step)) {
                    const bool aimable = std::any_of(touchable.begin(), touchable.end(), [&first](const Cell& cell) {
                        const GameModel_ChessCell* target = first.getCellInfo(cell.first, cell.second);
                        return target != nullptr && target->canBeSelectedByProp();
                    });
                    EXPECT_TRUE(aimable) << where << ", seed " << s
                                         << ": no cell the step lets through takes the booster";
                    if (!aimable) {
                        break;
                    }
                    continue;
                }
                std::vector<std::string> tried;
                bool playable = false;
                for (const Cell& from : touchable) {
                    for (int dir : kDirections) {
                        int tx = from.first;
                        int ty = from.second;
                        first.getMovetoXY(from.first, from.second, dir, tx, ty);
                        if ((tx == from.first && ty == from.second) || !inRectangles(*step.m_pBoard, tx, ty) ||
                            !first.canSwap(from.first, from.second, dir)) {
                            continue;
                        }
                        // The same first board for every swap tried.
                        seed(s);
                        GameModel_Chessboard board;
                        ASSERT_TRUE(RoundDriverLevels::load(board, level));
                        tried.push_back("(" + std::to_string(from.first) + "," + std::to_string(from.second) +
                                        ") to (" + std::to_string(tx) + "," + std::to_string(ty) + ")");
                        playable =
                            playable || board.hasRemoveByMove(from.first, from.second, dir, false).m_nCode != SWAP_NONE;
                    }
                }
                EXPECT_TRUE(playable) << where << ", seed " << s << ": none of the swaps the step lets through ["
                                      << Vesk_Helper::string_join(tried, ", ") << "] makes a run";
                if (!playable) {
                    break;
                }
            }
        }
    }
    // Levels 1 and 2 of the sample pack open with such steps, level 3 aims
    // a booster with one.
    EXPECT_GE(stepsChecked, 3);
}

}  // namespace
