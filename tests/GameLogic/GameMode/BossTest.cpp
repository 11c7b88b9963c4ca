// Boss stages and dream blocks: the highest stage the goal percent reached
// fires once, and the skill turns random jewels into obstacles or covers
// them (plain jewels before specials).

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BoardFixture.h"
#include "BoardSkillRows.h"
#include "SeededRuns.h"
#include "GameData/DreamComponent.h"
#include "GameLogic/GameMode/ConfigData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"

namespace {

// The board finds its boss by this id together with the level, which must equal the board's map
// id; one case below breaks that match on purpose.
constexpr int s_nBossId = 901;
constexpr int s_nBossLevel = 77;

// Sixteen plain jewels with a score goal of 100.
void loadPlainBoard(GameModel_Chessboard& board, int level) {
    // A failed ASSERT returns from this helper only, so the calling test goes on with a board
    // lacking its map id and goal.
    ASSERT_TRUE(board_fixture::load(board, "1 2 3 4\n5 6 1 2\n3 4 5 6\n1 2 3 4"));
    board.m_nMapId = static_cast<uint16_t>(level);
    // With a goal of 100 the current score is also the percent reached.
    board.m_goalInfo.m_nTargetScore = 100;
}

int countCells(const GameModel_Chessboard& board, int itemType, int special) {
    int n = 0;
    for (const GameModel_ChessCell& cell : board.m_vCells) {
        // Both must match: a piece of type 8 with special 1 is not counted for type 8 with special
        // 0.
        n += cell.m_item.m_nType == itemType && cell.m_item.m_nSpecial == special ? 1 : 0;
    }
    return n;
}

TEST(BossSkills, OnlyTheHighestStageReachedFires) {
    // Each stage gives a percent, the type and level to place, and a count: at 60 percent, two
    // pieces of type 8 with special 1.
    BossRow boss(s_nBossId, s_nBossLevel,
                 {BossSkill(30, {8, 0}, 1), BossSkill(60, {8, 1}, 2), BossSkill(90, {11, 0}, 3)});
    GameModel_Chessboard board;
    loadPlainBoard(board, s_nBossLevel);
    board.setBossID(s_nBossId);

    struct Step {
        uint32_t score;
        int stage;
        size_t changed;
        uint8_t kind;
    };
    // From 20 % to 65 % in one round: stage 2 fires, stage 1 never does.
    const Step steps[] = {{20, 0, 0, 0}, {65, 2, 2, 6}, {70, 2, 0, 0}, {35, 2, 0, 0}, {95, 3, 3, 8}, {100, 3, 0, 0}};
    // The stage reached is remembered: 70 fires nothing new, and the fall to 35 neither lowers it
    // nor fires again. Changed pieces are reported as kind 6, covers as kind 8.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.score);
        board.m_goalInfo.m_nCurScore = s.score;
        const auto changed = board.doBossSkills();
        EXPECT_EQ(s.stage, board.m_nSkillStage);
        ASSERT_EQ(s.changed, changed.size());
        for (const GameModel_ItemUpdateInfo& update : changed) {
            EXPECT_EQ(s.kind, update.m_nKind);
            EXPECT_EQ(0, update.m_nValue);
        }
    }
    // Stage 1 was jumped over and is not made up for later, so none of its pieces may exist.
    EXPECT_EQ(0, countCells(board, 8, 0));  // stage 1's piece
    EXPECT_EQ(2, countCells(board, 8, 1));
    int covers = 0;
    for (const GameModel_ChessCell& cell : board.m_vCells) {
        covers += cell.m_sky.m_nType == SKY_COVER ? 1 : 0;
    }
    EXPECT_EQ(3, covers);
}

TEST(BossSkills, SpentStagesWithoutEffectAndLevelsWithoutBoss) {
    struct Case {
        const char* what;
        std::vector<BossSkill> stages;
        int level;
        int stage;
    };
    // The first two stages are reached and count as spent although they change nothing; in the
    // third case no stage is found, so the stage stays 0.
    const Case cases[] = {
        {"a stage with count 0", {BossSkill(10, {8, 0}, 0)}, s_nBossLevel, 1},
        {"a stage with a single parameter", {BossSkill(10, {8}, 3)}, s_nBossLevel, 1},
        {"a level without a boss row, boss id set", {BossSkill(10, {8, 0}, 3)}, s_nBossLevel + 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case and taken out of the shared table when the case ends, so no row
        // leaks into the next.
        BossRow boss(s_nBossId, s_nBossLevel, c.stages);
        GameModel_Chessboard board;
        loadPlainBoard(board, c.level);
        board.setBossID(s_nBossId);
        board.m_goalInfo.m_nCurScore = 50;
        const std::string before = board_fixture::render(board);
        EXPECT_TRUE(board.doBossSkills().empty());
        EXPECT_EQ(c.stage, board.m_nSkillStage);
        // Comparing the text also catches a changed cell missing from the returned list.
        EXPECT_EQ(before, board_fixture::render(board));
    }
}

TEST(BossSkills, PlainJewelsFirstThenSpecials) {
    seeded_runs::forEachSeed(10, [&] {
        GameModel_Chessboard board;
        // Three plain jewels in the open, two specials, a covered jewel and
        // obstacles.
        ASSERT_TRUE(board_fixture::load(board, "1 2 3 4r 7\n6+k 23 9 23 23"));
        // Four cells are wanted but just three plain jewels lie in the open, so one special has to
        // serve as well.
        const auto changed = board.findItemToDoSkills(ITEM_BLOCK_TWO_HITS, 0, 4);
        ASSERT_EQ(4u, changed.size());
        std::set<int> plain;
        // The first three entries are the plain jewels of the top row, in any order; the set also
        // shows that none came twice.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(1, changed[i].m_nY);
            plain.insert(changed[i].m_nX);
        }
        EXPECT_EQ((std::set<int>{0, 1, 2}), plain);
        // The fourth is either the row special at x = 3 or the colour piece at x = 4, depending on
        // the seed.
        EXPECT_TRUE(changed[3].m_nX == 3 || changed[3].m_nX == 4);
        EXPECT_EQ(1, changed[3].m_nY);
        for (const GameModel_ItemUpdateInfo& update : changed) {
            EXPECT_EQ(UPDATE_PIECE, update.m_nKind);
            const GameModel_ChessCell_Item& item = board.getCellInfo(update.m_nX, update.m_nY)->m_item;
            EXPECT_EQ(ITEM_BLOCK_TWO_HITS, item.m_nType);
            // A replaced special must not pass its kind on to the obstacle: a chosen 4r loses its
            // row special.
            EXPECT_EQ(SPECIAL_PLAIN, item.m_nSpecial);
        }
        // The jewel under the cover at the bottom left keeps its type, as covered cells are not
        // chosen.
        EXPECT_EQ(6, board.getCellInfo(0, 0)->m_item.m_nType);
    });
}

TEST(BossSkills, CoverSkillLeavesThePieces) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "1 2r 23"));
    // Set beforehand on a cell without a sky, to show at the end that the skill leaves this field
    // as it was.
    board.getCellInfo(0, 0)->m_sky.m_nMax = 2;
    const auto changed = board.findItemToDoSkills(SKY_COVER, 0, 2);
    ASSERT_EQ(2u, changed.size());
    std::set<int> xs;
    for (const GameModel_ItemUpdateInfo& update : changed) {
        EXPECT_EQ(UPDATE_SKY, update.m_nKind);
        xs.insert(update.m_nX);
    }
    EXPECT_EQ((std::set<int>{0, 1}), xs);
    // The special keeps its letter under the new cover, and the obstacle gets none.
    EXPECT_EQ(board_fixture::render(board), "1+k 2r+k 23\n");
    EXPECT_EQ(2, board.getCellInfo(0, 0)->m_sky.m_nMax);
}

// A hundred stages of the same (type, level, count) triple.
std::vector<int> hundredTriples(int type, int level, int count) {
    // Makes 300 values, since each stage takes three.
    std::vector<int> blocks;
    for (int i = 0; i < 100; ++i) {
        blocks.insert(blocks.end(), {type, level, count});
    }
    return blocks;
}

TEST(DreamBlocks, StagesSplitTheGoalEvenly) {
    struct Step {
        uint32_t score;
        int stage;
        int type;  // of the changed pieces, 0 when nothing changes
        size_t changed;
    };
    struct Case {
        const char* what;
        std::vector<int> blocks;
        std::vector<Step> steps;
    };
    // The expected stages fit a width of 100 / (n + 1) percent, rounded down, for n stages: two
    // give 33, three give 25. For a hundred stages that would be 0, and the steps expect a width
    // of 1. A single stage has width 50, so 100 percent lands on a second stage that does not
    // exist.
    const Case cases[] = {
        {"two whole triples (the seventh value is ignored): 33 % and 66 %",
         {8, 0, 1, 10, 0, 2, 99},
         {{30, 0, 0, 0}, {40, 1, 8, 1}, {50, 1, 0, 0}, {70, 2, 10, 2}, {99, 2, 0, 0}}},
        {"three triples: a jump from 10 % to 60 % fires stage 2 only",
         {8, 0, 1, 10, 0, 2, 8, 1, 3},
         {{10, 0, 0, 0}, {60, 2, 10, 2}, {74, 2, 0, 0}, {75, 3, 8, 3}}},
        {"fewer than three values: no stage", {8, 0}, {{100, 0, 0, 0}}},
        {"a percent beyond the last stage fires nothing", {8, 0, 1}, {{100, 0, 0, 0}, {50, 1, 8, 1}}},
        {"a hundred stages: one percent each, and no division by zero",
         hundredTriples(8, 0, 1),
         {{0, 0, 0, 0}, {5, 5, 8, 1}, {100, 100, 8, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The blocks are shared state, so they are set per case and emptied when the case ends.
        DreamBlocks blocks(c.blocks);
        // A new board per case starts again at stage 0; the steps within a case share one board
        // and build on each other.
        GameModel_Chessboard board;
        loadPlainBoard(board, 1);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.score);
            board.m_goalInfo.m_nCurScore = s.score;
            const auto changed = board.doDreamBlockSkills();
            EXPECT_EQ(s.stage, board.m_nSkillStage);
            ASSERT_EQ(s.changed, changed.size());
            // The list only tells where something changed, so the type is read from the board
            // itself.
            for (const GameModel_ItemUpdateInfo& update : changed) {
                EXPECT_EQ(s.type, board.getCellInfo(update.m_nX, update.m_nY)->m_item.m_nType);
            }
        }
    }
}

}  // namespace
