// The drop computation and its application: paths and delays against
// hand-computed records, side feeders, portals, pinned pieces, boards whose
// directions loop, and random boards with holes.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BoardFixture.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "LevelDbSupport.h"
#include "Vesk/Vesk_ConfigSeeder.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "support/TestSupport.h"

namespace {

// One move of a piece into cell (x, y). Row 0 is the bottom of the board. main is 1 when the piece
// came through the cell's main entry and 0 from a side feeder; portal is the portal code or 0;
// delay counts the passes waited before the step.
struct Step {
    int x;
    int y;
    int main;
    int portal;
    int delay;
    bool operator==(const Step& o) const {
        return x == o.x && y == o.y && main == o.main && portal == o.portal && delay == o.delay;
    }
};

// The path of one piece. Order 0 is a piece that was already on the board; new pieces are numbered
// from 1, and their start lies outside the board, as (0, 5) above a column of five rows.
struct Record {
    int order;
    int fromX;
    int fromY;
    std::vector<Step> steps;
    bool operator==(const Record& o) const {
        return order == o.order && fromX == o.fromX && fromY == o.fromY && steps == o.steps;
    }
};

// Found by argument lookup because it shares the namespace of Record, so gtest prints a failing
// comparison as readable paths.
std::ostream& operator<<(std::ostream& out, const Record& r) {
    out << "{order " << r.order << " from " << r.fromX << "," << r.fromY << " steps";
    for (const Step& s : r.steps) {
        out << " (" << s.x << "," << s.y << " m" << s.main << " p" << s.portal << " d" << s.delay << ")";
    }
    return out << "}";
}

// Flattens the board's drop records into plain values that can be compared with literal lists. The
// order of records and steps is kept, so the expectations also fix the sequence in which the
// computation writes them.
std::vector<Record> recordsOf(const GameModel_Chessboard& board) {
    std::vector<Record> out;
    for (const GameModel_ChessItemDropInfo& d : board.m_vDropInfos) {
        Record r{d.m_nOrder, d.m_nFromX, d.m_nFromY, {}};
        for (const GameModel_ChessItemMoveStepInfo& s : d.m_vSteps) {
            r.steps.push_back({s.m_nX, s.m_nY, s.m_bMainDir, s.m_nPortal, s.m_nDelay});
        }
        out.push_back(r);
    }
    return out;
}

// Slot 0 is the main entry, slots 1 and 2 the side feeders. When slot 0 holds a portal code, the
// other two hold the partner's x and y instead: (1, 1, 20, 0, 3) feeds (1, 1) from (0, 3). The
// position must be on the board, since the cell is used unchecked.
void setDirs(GameModel_Chessboard& board, int x, int y, int main, int side1, int side2) {
    GameModel_ChessCell_Terrain& t = board.getCellInfo(x, y)->m_terrain;
    t.m_nDirs[0] = static_cast<uint8_t>(main);
    t.m_nDirs[1] = static_cast<uint8_t>(side1);
    t.m_nDirs[2] = static_cast<uint8_t>(side2);
}

// One call of setDirs as data. The codes used below are 1 above, 2 right, 4 below, 8 left, 16
// upper right and 64 upper left; 0 means no entry.
struct Dirs {
    int x;
    int y;
    int main;
    int side1;
    int side2;
};

// The drop computation keeps its pull masks up to date piece by piece, and
// its last pass moves nothing: the whole-board refresh, the masks worked out
// afresh from the move modes it left, must then find nothing to change.
void expectPullMasksSettled(GameModel_Chessboard& board) {
    // The masks have to be copied out first, because the refresh writes its results into the same
    // cells.
    std::vector<uint8_t> masks;
    std::vector<uint8_t> feeds;
    for (const GameModel_ChessCell& cell : board.m_vCells) {
        masks.push_back(cell.m_terrain.m_nPullDirs);
        feeds.push_back(cell.m_terrain.m_nFeedState);
    }
    board.piece_autoRefreshMainDropInfo(true);
    for (size_t i = 0; i < masks.size(); ++i) {
        EXPECT_EQ(int(board.m_vCells[i].m_terrain.m_nPullDirs), int(masks[i])) << "pull mask of cell " << i;
        EXPECT_EQ(int(board.m_vCells[i].m_terrain.m_nFeedState), int(feeds[i])) << "feed state of cell " << i;
    }
}

class GravityTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        // Side feeders are chosen by random draws, so a fixed seed makes each run repeat.
        Vesk_Helper::rndSeed(7);
        // A goal not yet reached, and new pieces of colour 5 only.
        m_board.m_goalInfo.m_nTargetScore = 100000;
        m_board.m_vDropRates = {5, 0, 10};
    }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    // The directions are written after the grid, as they go into the cells that loading sets up. A
    // grid that cannot be loaded returns false before any cell is touched here.
    bool load(const std::string& grid, const std::vector<Dirs>& dirs) {
        if (!board_fixture::load(m_board, grid)) {
            return false;
        }
        for (const Dirs& d : dirs) {
            setDirs(m_board, d.x, d.y, d.main, d.side1, d.side2);
        }
        return true;
    }

    GameModel_Chessboard m_board;
};

// Each case checks the same drop twice: the records after the computation, then the board after
// the refresh has applied them.
TEST_F(GravityTest, PathsDelaysAndResultMatchHandComputedRecords) {
    struct Case {
        const char* what;
        // Rows are written top first, so the last row is y = 0. "_" is an empty cell, "." a place
        // that takes no piece, 15 a fixed obstacle, "B" a birthplace; "+L" and "+k" add a lock or
        // a cover to the piece.
        const char* grid;
        std::vector<Dirs> dirs;
        // An empty list stands for a board where nothing falls, and then piece_autoDrop must
        // return false.
        std::vector<Record> records;
        const char* after;
    };
    // In the first case 2 starts at (0, 3), 1 at (0, 4). In the first pass both sink one row and a
    // new piece enters (0, 4). All three move again in the second pass, which frees (0, 4) for new
    // piece 2, delay 1; new piece 3 follows with delay 2. In the second case (1, 0) has 15 above
    // it and takes 4 from (0, 1) with flag 0; then 1 sinks into (0, 1) and a new piece fills (0,
    // 2).
    const Case cases[] = {
        {"a column fed from the top: pieces fall together, new pieces one pass apart",
         "1\n2\n_\n_\n_\n",
         {},
         {{0, 0, 3, {{0, 2, 1, 0, 0}, {0, 1, 1, 0, 0}, {0, 0, 1, 0, 0}}},
          {0, 0, 4, {{0, 3, 1, 0, 0}, {0, 2, 1, 0, 0}, {0, 1, 1, 0, 0}}},
          {1, 0, 5, {{0, 4, 1, 0, 0}, {0, 3, 1, 0, 0}, {0, 2, 1, 0, 0}}},
          {2, 0, 5, {{0, 4, 1, 0, 1}, {0, 3, 1, 0, 0}}},
          {3, 0, 5, {{0, 4, 1, 0, 2}}}},
         "5\n5\n5\n1\n2\n"},
        {"a cell under a fixed obstacle takes the piece of its side feeder",
         "1 2 3\n4 15 5\n6 _ 1\n",
         {{1, 0, 1, 64, 0}},
         {{0, 0, 1, {{1, 0, 0, 0, 0}}}, {0, 0, 2, {{0, 1, 1, 0, 0}}}, {1, 0, 3, {{0, 2, 1, 0, 0}}}},
         "5 2 3\n1 15 5\n6 4 1\n"},
        {"a lock pins its piece: the cell below is fed from the side",
         "1 2 3\n4 5+L 6\n2 _ 3\n",
         {{1, 0, 1, 16, 0}},
         {{0, 2, 1, {{1, 0, 0, 0, 0}}}, {0, 2, 2, {{2, 1, 1, 0, 0}}}, {1, 2, 3, {{2, 2, 1, 0, 0}}}},
         "1 2 5\n4 5+L 3\n2 6 3\n"},
        {"a cover travels down with its piece",
         "1 2 3\n4 5+k 6\n2 _ 3\n",
         {{1, 0, 1, 16, 0}},
         {{0, 1, 1, {{1, 0, 1, 0, 0}}}, {0, 1, 2, {{1, 1, 1, 0, 0}}}, {1, 1, 3, {{1, 2, 1, 0, 0}}}},
         "1 5 3\n4 2 6\n2 5+k 3\n"},
        {"a side feeder claimed by the cell below it gives its piece there first",
         "1 2 3\n4 15 5\n6 _ _\n",
         {{1, 0, 1, 16, 0}},
         {{0, 2, 1, {{2, 0, 1, 0, 0}}},
          {0, 2, 2, {{2, 1, 1, 0, 0}, {1, 0, 0, 0, 0}}},
          {1, 2, 3, {{2, 2, 1, 0, 0}, {2, 1, 1, 0, 0}}},
          {2, 2, 3, {{2, 2, 1, 0, 1}}}},
         "1 2 5\n4 15 5\n6 3 5\n"},
        {"a feeder claimed during the sweep by the cell it now feeds is refused from the side",
         "15 3\n_ 2\n6 _\n",
         {{0, 1, 1, 16, 0}},
         {{0, 1, 1, {{1, 0, 1, 0, 0}}},
          {0, 1, 2, {{1, 1, 1, 0, 0}}},
          {1, 1, 3, {{1, 2, 1, 0, 0}, {0, 1, 0, 0, 0}}},
          {2, 1, 3, {{1, 2, 1, 0, 1}}}},
         "15 5\n5 3\n6 2\n"},
        {"while the main feeder waits for a piece, a resting side piece is not taken",
         ". 1 2\n_ 3 4\n_ 5 6\n",
         {{0, 1, 1, 16, 0}, {0, 0, 1, 16, 0}},
         {{0, 1, 2, {{0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}}},
          {1, 1, 3, {{1, 2, 1, 0, 0}, {0, 1, 0, 0, 0}}},
          {2, 1, 3, {{1, 2, 1, 0, 1}}}},
         ". 5 2\n5 3 4\n1 5 6\n"},
        {"a cell whose main feeder is fed from the top waits for it, not for a side piece",
         "_ 1\n_ _\n_ 15\n",
         {{0, 0, 1, 16, 0}},
         {{0, 1, 2, {{1, 1, 1, 0, 0}}},
          {1, 0, 3, {{0, 2, 1, 0, 0}, {0, 1, 1, 0, 0}, {0, 0, 1, 0, 0}}},
          {2, 1, 3, {{1, 2, 1, 0, 0}}},
          {3, 0, 3, {{0, 2, 1, 0, 1}, {0, 1, 1, 0, 0}}},
          {4, 0, 3, {{0, 2, 1, 0, 2}}}},
         "5 5\n5 1\n5 15\n"},
        {"an empty cell that nothing can reach counts as fixed: the cell below takes from the side",
         "15 1\n_ 2\n_ 3\n",
         {{0, 0, 1, 16, 0}},
         {{0, 1, 1, {{0, 0, 0, 0, 0}}}, {0, 1, 2, {{1, 1, 1, 0, 0}}}, {1, 1, 3, {{1, 2, 1, 0, 0}}}},
         "15 5\n_ 1\n2 3\n"},
        {"a piece falls away from under a fixed piece and leaves its cell empty",
         "15\n1\n_\n",
         {},
         {{0, 0, 1, {{0, 0, 1, 0, 0}}}},
         "15\n_\n1\n"},
        {"a fixed main feeder and no side feeder: the cell stays empty", "1\n15\n_\n", {}, {}, "1\n15\n_\n"},
        {"a birthplace deals into the cell below it",
         "B\n_\n_\n",
         {},
         {{1, 0, 2, {{0, 1, 1, 0, 0}, {0, 0, 1, 0, 0}}}, {2, 0, 2, {{0, 1, 1, 0, 1}}}},
         "B\n5\n5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(load(c.grid, c.dirs));
        EXPECT_EQ(m_board.piece_autoDrop(), !c.records.empty());
        // Records are compared before the refresh, so a wrong path shows up even when the final
        // board would look right.
        EXPECT_EQ(recordsOf(m_board), c.records);
        m_board.piece_autoDrop_refresh();
        EXPECT_EQ(board_fixture::render(m_board), c.after);
    }
}

TEST_F(GravityTest, PortalStepsCarryTheCodeAndStartAtThePartner) {
    // Column 1 is fed through a portal at (1, 1) from (0, 3), the top of
    // column 0; the cell under the portal is fed by it as usual.
    for (const int code : {20, 40, 50, 70}) {
        SCOPED_TRACE(code);
        // Only column 1 has room: 2 and 1 rest on full cells and stay. In the first pass 3 leaves
        // (0, 3) through the portal into (1, 1) and a new piece takes its place; in the second 3
        // sinks to (1, 0) and the new piece follows through the portal.
        ASSERT_TRUE(load("3 .\n2 .\n1 _\n4 _\n", {{1, 1, code, 0, 3}}));
        ASSERT_TRUE(m_board.piece_autoDrop());
        // A portal step counts as a main step, flag 1, and differs from a plain one only by its
        // code. The step after it, down to (1, 0), has code 0 again.
        const std::vector<Record> expected = {
            {0, 0, 3, {{1, 1, 1, code, 0}, {1, 0, 1, 0, 0}}},
            {1, 0, 4, {{0, 3, 1, 0, 0}, {1, 1, 1, code, 0}}},
            {2, 0, 4, {{0, 3, 1, 0, 1}}},
        };
        EXPECT_EQ(recordsOf(m_board), expected);
        m_board.piece_autoDrop_refresh();
        EXPECT_EQ(board_fixture::render(m_board), "5 .\n2 .\n1 5\n4 3\n");
    }
}

TEST_F(GravityTest, AWholeEmptyBoardOfTheLargestSizeRefills) {
    // 16 x 16 empty cells: each column takes 16 new pieces from above, the
    // last one entering at pass 15.
    std::string grid;
    for (int y = 0; y < 16; ++y) {
        grid += "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _\n";
    }
    ASSERT_TRUE(load(grid, {}));
    ASSERT_TRUE(m_board.piece_autoDrop());
    // 16 x 16 cells and no piece to begin with, so all 256 records belong to new pieces and the
    // last one has order 256.
    ASSERT_EQ(m_board.m_vDropInfos.size(), 256u);
    ASSERT_EQ(m_board.m_vNewItems.size(), 256u);
    EXPECT_EQ(m_board.m_vDropInfos.back().m_nOrder, 256);
    // 15 passes of waiting and one step into the top row make 16.
    EXPECT_EQ(m_board.m_vDropInfos.back().getDelaySteps(-1), 16);
    m_board.piece_autoDrop_refresh();
    for (const GameModel_ChessCell& cell : m_board.m_vCells) {
        EXPECT_EQ(cell.m_item.m_nType, 5);
    }
}

TEST_F(GravityTest, TwoSideFeedersAreChosenByAnEvenDraw) {
    // (1, 0) sits under a fixed piece; its side feeders (2, 1) and (0, 1)
    // both hold a piece. The draw is the computation's first.
    std::map<int, int> seen;
    for (int seed = 1; seed <= 40; ++seed) {
        // The draw is made once here to learn its result, then the seed is set again so that the
        // computation draws the same value. Nothing between the second seeding and piece_autoDrop
        // may use this generator, or the prediction no longer fits.
        Vesk_Helper::rndSeed(seed);
        const bool second = Vesk_Helper::rndRate(50, 100);
        Vesk_Helper::rndSeed(seed);
        ASSERT_TRUE(load("1 2 3\n4 15 5\n6 _ 1\n", {{1, 0, 1, 16, 64}}));
        ASSERT_TRUE(m_board.piece_autoDrop());
        const GameModel_ChessItemDropInfo& first = m_board.m_vDropInfos.at(0);
        // The first side entry, 16, points to (2, 1) and the second, 64, to (0, 1); a successful
        // draw picks the second.
        EXPECT_EQ(first.m_nFromX, second ? 0 : 2) << "seed " << seed;
        EXPECT_EQ(first.m_nFromY, 1);
        EXPECT_EQ(first.m_vSteps.at(0).m_bMainDir, 0);
        ++seen[first.m_nFromX];
    }
    // Both columns must have turned up within the 40 seeds, so a choice stuck on one side fails
    // here.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(GravityTest, BoardsWhoseDirectionsLoopStillEnd) {
    struct Case {
        const char* what;
        const char* grid;
        std::vector<Dirs> dirs;
        // moves and stopped are independent: two empty portals move nothing and still have to be
        // stopped, while a ring of empty cells ends by itself.
        bool moves;
        bool stopped;  // the computation had to be stopped (one log line)
    };
    // The ring: (0,0) takes from the right, (1,0) from above, (1,1) from
    // the left, (0,1) from below.
    const std::vector<Dirs> ring = {{0, 0, 2, 0, 0}, {1, 0, 1, 0, 0}, {1, 1, 8, 0, 0}, {0, 1, 4, 0, 0}};
    // Each cell names the other as its partner: (0, 0) is fed from (1, 0) and (1, 0) from (0, 0).
    const std::vector<Dirs> portals = {{0, 0, 50, 1, 0}, {1, 0, 40, 0, 0}};
    const Case cases[] = {
        // Nothing reaches a source, so none of them waits: the drop ends.
        {"a ring of empty cells", "_ _\n_ _\n", ring, false, false},
        {"a ring with one hole: its pieces circle", "1 2\n_ 3\n", ring, true, true},
        {"two empty portals waiting on each other", "_ _\n", portals, false, true},
        {"two portals feeding each other, one piece", "1 _\n", portals, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(load(c.grid, c.dirs));
        // Types are compared without their positions, because a circling piece may be anywhere in
        // the loop when the computation is stopped. Empty cells are counted too, so a lost or
        // doubled piece changes the set.
        std::multiset<int> before;
        for (const GameModel_ChessCell& cell : m_board.m_vCells) {
            before.insert(cell.m_item.m_nType);
        }
        // A capture per case, so the expected line count of 0 or 1 covers this drop alone.
        eng::LogCapture log;
        EXPECT_EQ(m_board.piece_autoDrop(), c.moves);
        EXPECT_EQ(log.lineCount(), c.stopped ? 1 : 0) << log.text();
        EXPECT_EQ(log.contains("drop stopped"), c.stopped) << log.text();
        // A closed loop has no way in from the top of the board, so no new piece may be made.
        EXPECT_TRUE(m_board.m_vNewItems.empty());
        m_board.piece_autoDrop_refresh();
        std::multiset<int> after;
        for (const GameModel_ChessCell& cell : m_board.m_vCells) {
            after.insert(cell.m_item.m_nType);
        }
        EXPECT_EQ(after, before);
    }
}

TEST_F(GravityTest, ADropStoppedAtItsLimitKeepsTheMasksOfItsLastPass) {
    // Two portals in the bottom row feed each other and one piece goes back
    // and forth, one cell a pass, until the pass limit (4 per cell + 16: 40
    // passes); beside them a column settles in the first pass. In the last
    // pass (0,0) took the piece from (1,0): each is still the claimed main
    // feeder of the other, as that pass's bookkeeping left them, though a
    // refresh of the board would free the empty one. The column's cells are
    // claimed by no empty cell in that pass.
    ASSERT_TRUE(load(". . 2\n1 _ _\n", {{0, 0, 50, 1, 0}, {1, 0, 40, 0, 0}}));
    eng::LogCapture log;
    ASSERT_TRUE(m_board.piece_autoDrop());
    EXPECT_TRUE(log.contains("drop stopped after 40 passes")) << log.text();
    // The travelling piece, the 2 that sinks to (2, 0), and one new piece at (2, 1).
    ASSERT_EQ(m_board.m_vDropInfos.size(), 3u);
    EXPECT_EQ(m_board.m_vDropInfos.at(0).m_vSteps.size(), 40u);
    EXPECT_EQ(int(m_board.getCellInfo(0, 0)->m_item.m_nMoveMode), MOVE_FILLED);
    EXPECT_EQ(int(m_board.getCellInfo(1, 0)->m_item.m_nMoveMode), MOVE_EMPTY);
    // PULL_MAIN marks a feeder claimed by the cell it feeds through the main entry; PULL_ANY marks
    // one that is free to give to the side as well.
    const int masks[][3] = {{0, 0, PULL_MAIN}, {1, 0, PULL_MAIN}, {2, 0, PULL_ANY}, {2, 1, PULL_ANY}};
    for (const auto& m : masks) {
        EXPECT_EQ(int(m_board.getCellInfo(m[0], m[1])->m_terrain.m_nPullDirs), m[2]) << m[0] << "," << m[1];
    }
    // The flag belongs to the cell a piece entered in the last pass. (1, 0) only lost its piece
    // then, and (2, 0) was filled long before.
    EXPECT_TRUE(m_board.getCellInfo(0, 0)->m_bDropMoved);
    EXPECT_FALSE(m_board.getCellInfo(1, 0)->m_bDropMoved);
    EXPECT_FALSE(m_board.getCellInfo(2, 0)->m_bDropMoved);
}

TEST_F(GravityTest, RecordsOfALongerDropAreWrittenOverByAShorterOne) {
    // The board keeps its drop records from one computation to the next;
    // a shorter drop leaves exactly its own records, as on a fresh board.
    ASSERT_TRUE(load("1\n2\n_\n_\n_\n", {}));
    ASSERT_TRUE(m_board.piece_autoDrop());
    ASSERT_EQ(m_board.m_vDropInfos.size(), 5u);
    m_board.piece_autoDrop_refresh();
    // The column is now full. Emptying its bottom cell makes the four pieces above sink one row
    // and lets one new piece in.
    m_board.getCellInfo(0, 0)->m_item = GameModel_ChessCell_Item();
    ASSERT_TRUE(m_board.piece_autoDrop());
    // Again five records, but with one step each where the first drop had up to three. Steps left
    // over from that drop would show here.
    const std::vector<Record> shorter = {
        {0, 0, 1, {{0, 0, 1, 0, 0}}}, {0, 0, 2, {{0, 1, 1, 0, 0}}}, {0, 0, 3, {{0, 2, 1, 0, 0}}},
        {0, 0, 4, {{0, 3, 1, 0, 0}}}, {1, 0, 5, {{0, 4, 1, 0, 0}}},
    };
    EXPECT_EQ(recordsOf(m_board), shorter);
    EXPECT_EQ(m_board.m_vNewItems.size(), 1u);

    // Appended drops keep the records before them.
    m_board.piece_autoDrop_refresh();
    m_board.getCellInfo(0, 0)->m_item = GameModel_ChessCell_Item();
    // A made-up record with values this one-column board could not produce, x = 7 and two steps,
    // so it is easy to see whether appending changed it.
    std::vector<GameModel_ChessItemDropInfo> drops(1);
    drops[0].m_nOrder = 0;
    drops[0].m_nFromX = 7;
    drops[0].m_vSteps.resize(2);
    ASSERT_TRUE(m_board.piece_auotAppendDrop(drops));
    // The given record plus the five of this drop: four sinking pieces and one new one.
    ASSERT_EQ(drops.size(), 6u);
    EXPECT_EQ(drops[0].m_nFromX, 7);
    EXPECT_EQ(drops[0].m_vSteps.size(), 2u);
    EXPECT_EQ(drops[1].m_nFromY, 1);
    // The only new piece of this drop is numbered 2, not 1: numbering does not start afresh when a
    // drop is appended.
    EXPECT_EQ(drops[5].m_nOrder, 2);
}

// ---- random boards ---------------------------------------------------------------

// Where the piece entering (x, y) comes from along the cell's main entry,
// and the positions of its side feeders.
struct Feeders {
    int mainX;
    int mainY;
    int portal;
    std::vector<std::pair<int, int>> sides;
};

// Works out the feeders from the directions alone, apart from the drop computation, so checkPaths
// has something independent to compare with. Positions are not checked against the board edge: a
// top cell fed from above gets a main feeder one row outside, which is just where a new piece's
// record starts.
Feeders feedersOf(const GameModel_Chessboard& board, int x, int y) {
    const GameModel_ChessCell_Terrain& t = board.getCellInfo(x, y)->m_terrain;
    Feeders f{x, y, 0, {}};
    if (GameModel_Chessboard::isPortalCode(t.m_nDirs[0])) {
        f.mainX = t.m_nDirs[1];
        f.mainY = t.m_nDirs[2];
        f.portal = t.m_nDirs[0];
        // Slots 1 and 2 hold the partner's position here. Reading them as directions would invent
        // side feeders, so a portal cell has none.
        return f;
    }
    // getNextCellPos moves the given position in place, which is why f starts out at the cell
    // itself and the side feeders below use fresh copies.
    GameModel_Chessboard::getNextCellPos(f.mainX, f.mainY, t.m_nDirs[0]);
    for (int e = 1; e <= 2; ++e) {
        if (t.m_nDirs[e] != 0) {
            int sx = x;
            int sy = y;
            GameModel_Chessboard::getNextCellPos(sx, sy, t.m_nDirs[e]);
            f.sides.emplace_back(sx, sy);
        }
    }
    return f;
}

// A board of random size with holes, fixed pieces, locks, covers, empty
// cells, side feeders and at times a portal. Every feeder lies in a higher
// row, so no direction loops.
void buildRandomBoard(GameModel_Chessboard& board, std::mt19937& rng) {
    std::uniform_int_distribution<int> side(3, 9);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> colour(1, 6);
    const int w = side(rng);
    const int h = side(rng);
    ASSERT_TRUE(board.init(w, h));
    for (GameModel_ChessCell& cell : board.m_vCells) {
        // Of 100 values, 0 to 11 make a hole and 12 to 14 a birthplace. Both skip the rest, so
        // they get neither a piece nor side feeders.
        const int p = percent(rng);
        if (p < 12) {
            cell.m_terrain.m_nKind = TERRAIN_HOLE;
            continue;
        }
        if (p < 15) {
            cell.m_terrain.m_nKind = TERRAIN_BIRTHPLACE;
            continue;
        }
        // About 35 in 100 cells stay empty, 5 get the cover thrower, 5 a locked piece, 5 a covered
        // one and 50 a plain one.
        const int q = percent(rng);
        if (q < 35) {
            // left empty
        } else if (q < 40) {
            cell.m_item.m_nType = ITEM_COVER_THROWER;
        } else {
            cell.m_item.m_nType = static_cast<uint8_t>(colour(rng));
            if (q < 45) {
                cell.m_sky.m_nType = SKY_LOCK;
            } else if (q < 50) {
                cell.m_sky.m_nType = SKY_COVER;
            }
        }
        if (!cell.m_item.isEmpty()) {
            cell.m_item.m_nCount = 1;
        }
        // 15 in 100 cells get both side feeders, 5 only the upper right, 5 only the upper left;
        // the others keep just the main entry.
        const int s = percent(rng);
        if (s < 15) {
            cell.m_terrain.m_nDirs[1] = DIR_UP_RIGHT;
            cell.m_terrain.m_nDirs[2] = DIR_UP_LEFT;
        } else if (s < 25) {
            cell.m_terrain.m_nDirs[1] = s < 20 ? DIR_UP_RIGHT : DIR_UP_LEFT;
        }
    }
    if (percent(rng) < 40) {
        std::uniform_int_distribution<int> col(0, w - 1);
        // The exit row stops at h - 2 and the partner's row starts at y + 1, so a higher row is
        // always left to draw from. With h = 3 and y = 1 the partner is in row 2.
        std::uniform_int_distribution<int> row(0, h - 2);
        const int x = col(rng);
        const int y = row(rng);
        const int px = col(rng);
        const int py = std::uniform_int_distribution<int>(y + 1, h - 1)(rng);
        GameModel_ChessCell& exit = *board.getCellInfo(x, y);
        // If either end cannot hold a piece, the board simply gets no portal. Otherwise the three
        // slots are overwritten, together with any side feeders drawn for the exit before.
        if (exit.m_terrain.canPlace() && board.getCellInfo(px, py)->m_terrain.canPlace()) {
            exit.m_terrain.m_nDirs[0] = PORTAL_DOWN;
            exit.m_terrain.m_nDirs[1] = static_cast<uint8_t>(px);
            exit.m_terrain.m_nDirs[2] = static_cast<uint8_t>(py);
        }
    }
}

int countPieces(const GameModel_Chessboard& board) {
    return static_cast<int>(std::count_if(board.m_vCells.begin(), board.m_vCells.end(),
                                          [](const GameModel_ChessCell& c) { return !c.m_item.isEmpty(); }));
}

// Every step enters a playable cell from that cell's main feeder (flag 1,
// the portal code on a portal) or from one of its side feeders (flag 0);
// no two paths end in the same cell.
void checkPaths(const GameModel_Chessboard& board) {
    std::vector<bool> ends(board.m_vCells.size(), false);
    int newPieces = 0;
    for (const GameModel_ChessItemDropInfo& drop : board.m_vDropInfos) {
        ASSERT_FALSE(drop.m_vSteps.empty());
        // A piece from the board must start in a cell whose piece is free to move, so pinned
        // pieces may not appear. New pieces have to be numbered 1, 2, 3 and so on in the order of
        // their records.
        if (drop.m_nOrder == 0) {
            const GameModel_ChessCell* source = board.getCellInfo(drop.m_nFromX, drop.m_nFromY);
            ASSERT_NE(source, nullptr);
            EXPECT_TRUE(source->canMove());
        } else {
            EXPECT_EQ(drop.m_nOrder, ++newPieces);
        }
        int px = drop.m_nFromX;
        int py = drop.m_nFromY;
        for (const GameModel_ChessItemMoveStepInfo& step : drop.m_vSteps) {
            const GameModel_ChessCell* cell = board.getCellInfo(step.m_nX, step.m_nY);
            ASSERT_NE(cell, nullptr);
            ASSERT_TRUE(cell->m_terrain.canPlace());
            const Feeders f = feedersOf(board, step.m_nX, step.m_nY);
            if (step.m_bMainDir == 1) {
                EXPECT_EQ(std::make_pair(px, py), std::make_pair(f.mainX, f.mainY));
                // For a plain main entry f.portal is 0, so this also rejects a code on a step that
                // used no portal.
                EXPECT_EQ(step.m_nPortal, f.portal);
            } else {
                EXPECT_NE(std::find(f.sides.begin(), f.sides.end(), std::make_pair(px, py)), f.sides.end());
                EXPECT_EQ(step.m_nPortal, 0);
            }
            px = step.m_nX;
            py = step.m_nY;
        }
        // After the loop (px, py) is the cell where the path ends. Cells are numbered row by row:
        // on a board 5 wide, (2, 3) is 2 + 3 * 5 = 17.
        const size_t last = static_cast<size_t>(px + py * board.getCols());
        EXPECT_FALSE(ends[last]) << "two paths end at " << px << "," << py;
        ends[last] = true;
    }
    EXPECT_EQ(newPieces, static_cast<int>(board.m_vNewItems.size()));
}

TEST_F(GravityTest, RandomBoardsSettleAndKeepTheirPieces) {
    int moved = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE("board seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        // Two generators take part: rng shapes the board, the seeded helper serves the draws of
        // the drop. Both depend on the seed alone, so a reported board seed reproduces the
        // failure.
        Vesk_Helper::rndSeed(static_cast<int>(seed));
        GameModel_Chessboard board;
        board.m_goalInfo.m_nTargetScore = 100000;
        // Three groups of three numbers, led by colours 1, 2 and 3 and otherwise equal.
        board.m_vDropRates = {1, 0, 10, 2, 0, 10, 3, 0, 10};
        buildRandomBoard(board, rng);
        if (HasFatalFailure()) {
            return;
        }
        if (seed > 300) {
            // Without side entries no pull mask decides a drop: the masks
            // are worked out when the computation ends.
            for (GameModel_ChessCell& cell : board.m_vCells) {
                // Seeds 301 to 400. Portal cells are left alone because their slots 1 and 2 are
                // the partner's position; clearing them would send the portal to another cell.
                if (!GameModel_Chessboard::isPortalCode(cell.m_terrain.m_nDirs[0])) {
                    cell.m_terrain.m_nDirs[1] = DIR_NONE;
                    cell.m_terrain.m_nDirs[2] = DIR_NONE;
                }
            }
        }
        // All cells are copied before the drop; the comparison below then picks those that held a
        // piece which could not move.
        std::vector<GameModel_ChessCell> pinned;
        for (const GameModel_ChessCell& cell : board.m_vCells) {
            pinned.push_back(cell);
        }
        const int before = countPieces(board);

        eng::LogCapture log;
        if (board.piece_autoDrop()) {
            ++moved;
        }
        // The masks and paths describe the computed drop, so both are checked before the refresh
        // carries it out.
        expectPullMasksSettled(board);
        checkPaths(board);
        board.piece_autoDrop_refresh();
        // Pieces may change places, but the total grows by exactly the new ones.
        EXPECT_EQ(countPieces(board), before + static_cast<int>(board.m_vNewItems.size()));
        for (size_t i = 0; i < pinned.size(); ++i) {
            if (!pinned[i].m_item.isEmpty() && !pinned[i].canMove()) {
                EXPECT_EQ(board.m_vCells[i].m_item.m_nType, pinned[i].m_item.m_nType) << "cell " << i;
                EXPECT_EQ(board.m_vCells[i].m_sky.m_nType, pinned[i].m_sky.m_nType) << "cell " << i;
            }
        }
        // Settled: a second computation finds nothing to move.
        EXPECT_FALSE(board.piece_autoDrop()) << board_fixture::render(board);
        EXPECT_EQ(log.lineCount(), 0) << log.text();
    }
    // More than 330 of the 400 boards must have moved something. Otherwise the loop could pass on
    // boards where there was nothing to check.
    EXPECT_GT(moved, 330);
}

// ---- sample levels -------------------------------------------------------------

std::vector<int> levelKeys(const std::string& path) {
    std::vector<int> keys;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "select mapID from mapData order by mapID", -1, &select, nullptr) == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            keys.push_back(sqlite3_column_int(select, 0));
        }
    }
    // The statement goes first, as sqlite3_close refuses a connection with open statements. Both
    // calls accept a null pointer, and the connection is closed even when opening failed, since
    // SQLite may still have handed one out.
    sqlite3_finalize(select);
    sqlite3_close(db);
    return keys;
}

class GravitySampleLevels : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        // The clock is fixed so that nothing in the test depends on the time of the run.
        eng::Clock::setNow(1766700000.0);
        eng::FileUtils::getInstance()->setResourceRoots({std::string(ORBIS_BINARY_DIR) + "/Resources/"});
    }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    level_db::ConfigFolder folder;
};

TEST_F(GravitySampleLevels, PunchedHolesRefillAlongEachLevelsDirections) {
    ASSERT_FALSE(Vesk_ConfigSeeder::findPackaged("map.db").empty())
        << "the sample databases are built by the level_databases target";
    // Both databases have to be put in place, hence 2; levelKeys then opens them through
    // folder.cfg.
    ASSERT_EQ(Vesk_ConfigSeeder::seedMissing({"map.db", "map_dream.db"}), 2);
    int portalSteps = 0;
    int sideSteps = 0;
    for (const char* name : {"map.db", "map_dream.db"}) {
        const bool dream = std::string(name) == "map_dream.db";
        const std::vector<int> keys = levelKeys(folder.cfg(name));
        // With no keys the loop below would check nothing and still pass.
        EXPECT_FALSE(keys.empty()) << name;
        for (const int key : keys) {
            for (unsigned seed = 1; seed <= 4; ++seed) {
                SCOPED_TRACE(::testing::Message() << name << " mapID " << key << " seed " << seed);
                Vesk_Helper::rndSeed(static_cast<int>(seed));
                GameModel_Chessboard board;
                {
                    // Its own scope takes the lines logged while loading and ends before the drop,
                    // whose capture has to stay empty.
                    eng::LogCapture loading;
                    // Dream levels are loaded by two numbers packed into one key: 305 gives 3 and
                    // 5.
                    ASSERT_TRUE(dream ? board.loadDreamMapData(key / 100, key % 100) : board.loadMapData(key));
                }
                // Empty about a third of the pieces that can fall.
                std::mt19937 rng(seed * 1000 + static_cast<unsigned>(key));
                for (GameModel_ChessCell& cell : board.m_vCells) {
                    // Pinned pieces keep their place, and no random number is drawn for them
                    // because the first condition already fails.
                    if (cell.canMove() && rng() % 3 == 0) {
                        cell.m_item = GameModel_ChessCell_Item();
                    }
                }
                // Counted after the holes are made, so the final total is this plus the new
                // pieces.
                const int before = countPieces(board);

                eng::LogCapture log;
                EXPECT_TRUE(board.piece_autoDrop());
                expectPullMasksSettled(board);
                checkPaths(board);
                for (const GameModel_ChessItemDropInfo& drop : board.m_vDropInfos) {
                    for (const GameModel_ChessItemMoveStepInfo& step : drop.m_vSteps) {
                        portalSteps += step.m_nPortal != 0 ? 1 : 0;
                        sideSteps += step.m_bMainDir == 0 ? 1 : 0;
                    }
                }
                board.piece_autoDrop_refresh();
                EXPECT_EQ(countPieces(board), before + static_cast<int>(board.m_vNewItems.size()));
                // A second computation must find nothing left to move, for every level and seed.
                EXPECT_FALSE(board.piece_autoDrop()) << board_fixture::render(board);
                EXPECT_EQ(log.lineCount(), 0) << log.text();
            }
        }
    }
    // The sample levels have portals and side feeders, and the drops used them.
    EXPECT_GT(portalSteps, 0);
    EXPECT_GT(sideSteps, 0);
}

}  // namespace
