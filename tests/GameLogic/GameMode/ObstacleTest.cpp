// Obstacles: hits by neighbouring runs and single removals by piece type,
// one hit per frame, wear over frames, covers, pet-skill removals, exit
// cells of goal pieces and hidden targets under the ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BoardFixture.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "RoundTestSupport.h"
#include "Vesk/Vesk_DefaultEngine.h"

namespace {

using round_support::codesOf;
using round_support::tidy;

using Action = std::function<void(GameModel_Chessboard&)>;

// The part of a GameModel_ItemUpdateInfo record that the obstacle tests compare: the cell and the
// delay at which its piece changes. Equality lets whole lists be checked in one EXPECT_EQ.
struct Update {
    int x;
    int y;
    int delay;

    bool operator==(const Update& o) const { return x == o.x && y == o.y && delay == o.delay; }
};

// GoogleTest finds this operator through the namespace of Update, so it must stay beside the type
// for failure messages to show the values.
std::ostream& operator<<(std::ostream& out, const Update& u) {
    return out << "{" << u.x << "," << u.y << " delay " << u.delay << "}";
}

// Keeps the order in which the board recorded the changes, so comparisons with the result depend
// on order. A record of another kind, such as a cover change, fails the check inside but is still
// copied.
std::vector<Update> updatesOf(const GameModel_Chessboard& board) {
    std::vector<Update> out;
    for (const GameModel_ItemUpdateInfo& u : board.m_vItemUpdates) {
        EXPECT_EQ(u.m_nKind, UPDATE_PIECE);
        out.push_back({u.m_nX, u.m_nY, u.m_nValue});
    }
    return out;
}

// The frame as the board view drives it: runs' removal started, then the
// obstacle update.
void runFrame(GameModel_Chessboard& board) {
    // Runs have to be found before their removal can be started. updateObstacleStatus is left to
    // the caller, which must call it next, since neighbours are hit only there.
    board.piece_check_canRemove();
    board.piece_changeStatusWithRemove();
}

// The arguments are captured by value because the action runs later, after this function has
// returned. In the cases below, source 0 stands for a beam and 1 for a pet skill.
Action single(int x, int y, int delay, int source) {
    return [=](GameModel_Chessboard& b) { b.piece_remove_one(x, y, delay, source); };
}

struct HitCase {
    std::string what;
    std::string board;
    Action act;
    // One code per cell, top row first: "." for a piece that stays, otherwise the delay code of
    // its removal, which is m_nRemoveStatus - 1.
    std::string codes;  // after the obstacle update
    std::vector<Update> updates;
    bool spreaderHit;
};

// Runs each case on its own board: load, act, one obstacle update, then compare. It also checks
// that each cell being removed is accounted for, either by a run or by a single-removal record.
void runHitCases(const std::vector<HitCase>& cases) {
    for (const HitCase& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.board)) << c.what;
        c.act(board);
        board.updateObstacleStatus();
        EXPECT_EQ(codesOf(board), tidy(c.codes)) << c.what;
        EXPECT_EQ(updatesOf(board), c.updates) << c.what;
        EXPECT_EQ(board.m_bSpreaderHit, c.spreaderHit) << c.what;
        for (int y = 0; y < board.getRows(); ++y) {
            for (int x = 0; x < board.getCols(); ++x) {
                const GameModel_ChessCell* cell = board.getCellInfo(x, y);
                // Only horizontal runs are recognised here, which is the only kind the boards
                // passed in form. A case with a vertical run would need the matching test on
                // columns, or its cells would be expected to have single-removal records.
                const bool inRun = std::any_of(
                    board.m_vRemoveRuns.begin(), board.m_vRemoveRuns.end(),
                    [&](const GameModel_PieceRemove& r) { return r.m_nY == y && x >= r.m_nMinX && x <= r.m_nMaxX; });
                if (cell->m_item.m_nRemoveStatus > 0 && !inRun) {
                    // findRemoveAlone gives the index of the cell's record, and a negative value
                    // when there is none.
                    EXPECT_GE(board.findRemoveAlone(x, y), 0) << c.what << ": removed alone at " << x << "," << y;
                }
            }
        }
    }
}

TEST(Obstacle, HitsByPieceType) {
    // T is the piece above the middle of a run, or above a jewel that a
    // beam removes with delay code 2.
    struct Type {
        int type;
        const char* byRun;  // "removed", "worn" or "kept"
        const char* bySingle;
    };
    // A run and a beam differ for several types: 10 is worn by a run but untouched by a beam, and
    // 14, 20, 23 and 24 are removed only by a run.
    const Type types[] = {
        {8, "worn", "worn"},     {9, "removed", "removed"}, {10, "worn", "kept"},
        {12, "kept", "kept"},    {14, "removed", "kept"},   {15, "kept", "kept"},
        {20, "removed", "kept"}, {23, "removed", "kept"},   {24, "removed", "kept"},
    };
    std::vector<HitCase> cases;
    // Builds board and expectation from one table entry. Type 8 next to a run gives "2 8 3" over
    // "1 1 1", codes ". . ." over "0 0 0" and one update at (1, 1) with delay 0. Type 9 next to a
    // beam gives code 2 for both the 9 and the jewel below it, and sets the spreader flag.
    const auto addCase = [&](const Type& t, bool byRun) {
        const std::string type = std::to_string(t.type);
        const std::string outcome = byRun ? t.byRun : t.bySingle;
        const int delay = byRun ? 0 : 2;
        std::vector<Update> updates;
        // A worn piece stays, so its code is "." just like a kept one. Only the update record
        // tells the two apart.
        if (outcome == "worn") {
            updates.push_back({1, 1, delay});
        }
        cases.push_back({type + (byRun ? " next to a run: " : " next to a beam: ") + outcome,
                         "2 " + type + " 3\n" + (byRun ? "1 1 1" : "4 5 6"),
                         byRun ? Action(runFrame) : single(1, 0, 2, 0),
                         ". " + (outcome == "removed" ? std::to_string(delay) : std::string(".")) + " .\n" +
                             (byRun ? "0 0 0" : ". 2 ."),
                         updates, t.type == 9 && outcome == "removed"});
    };
    for (const Type& t : types) {
        addCase(t, true);
        addCase(t, false);
    }
    runHitCases(cases);
}

TEST(Obstacle, CoversLocksAndPetSkills) {
    // In board strings "+k" adds a cover and "+L" a lock. Delay codes grow with the distance from
    // where a skill starts: piece_remove_row from (2, 0) gives 0, 1, 2 going left, and the pieces
    // above take the code of the jewel beneath them. The blast gives its centre 0 and the cells
    // around it 1, so the obstacle in its corner is worn at delay 1.
    runHitCases({
        {"a run takes the cover off a neighbouring jewel", "4 2+k 5\n1 1 1", runFrame, ". 0 .\n0 0 0", {}, false},
        {"and off a covered obstacle", "4 8+k 5\n1 1 1", runFrame, ". 0 .\n0 0 0", {}, false},
        {"a beam leaves a neighbouring cover alone", "4 2+k 5\n6 1 3", single(1, 0, 2, 0), ". . .\n. 2 .", {}, false},
        {"an obstacle under a lock is not hit", "4 8+L 5\n1 1 1", runFrame, ". . .\n0 0 0", {}, false},
        {"a run under a lock hits no neighbour", "8 8 8\n1+L 1+L 1+L", runFrame, ". . .\n0 0 0", {}, false},
        {"a pet skill's jewel hits no neighbour", "8 4\n1 2", single(0, 0, 0, 1), ". .\n0 .", {}, false},
        {"a pet skill's obstacle takes one hit and stays",
         "8 4\n1 2",
         single(0, 1, 3, 1),
         ". .\n. .",
         {{0, 1, 3}},
         false},
        {"an obstacle in a blast takes one hit and stays",
         "15 4 5\n1 2 3\n2 3 4",
         [](GameModel_Chessboard& b) { b.piece_remove_oneArea(1, 1, 1, 0, 0); },
         ". 1 1\n1 0 1\n1 1 1",
         {{0, 2, 1}},
         false},
        {"a spreading piece removed under its cover is no spreader hit",
         "9+k 4\n1 2",
         [](GameModel_Chessboard& b) { b.piece_remove_row(1, 1, 0); },
         "1 0\n. .",
         {},
         false},
        {"an obstacle already hit this round is removed by a single removal",
         "8 4\n1 2",
         [](GameModel_Chessboard& b) {
             // Setting the mark by hand imitates an obstacle that took its hit earlier in the
             // round. The removal that follows then takes the piece away at code 3 and leaves no
             // worn record.
             b.getCellInfo(0, 1)->m_item.m_bHitThisRound = true;
             b.piece_remove_one(0, 1, 3, 0);
         },
         "3 .\n. .",
         {},
         false},
        {"the latest single removal hits first",
         "4 8 5\n1 2 3",
         [](GameModel_Chessboard& b) {
             // Both removals are next to the 8 at (1, 1), which may take only one hit. Its record
             // carries delay 2 from the second call, not 5 from the first.
             b.piece_remove_one(0, 1, 5, 0);
             b.piece_remove_one(2, 1, 2, 0);
         },
         "5 . 2\n. . .",
         {{1, 1, 2}},
         false},
        {"a beam destroys a spreading piece",
         "9 4 9\n1 2 3",
         [](GameModel_Chessboard& b) { b.piece_remove_row(2, 0, 0); },
         "2 . 0\n2 1 0",
         {},
         true},
    });
}

TEST(Obstacle, OneHitPerFrameAndWearOverFrames) {
    struct Case {
        const char* what;
        const char* board;
        int x;
        int y;
        // Per frame: the obstacle's code after the update ("." kept) and
        // whether it was recorded as worn.
        std::vector<std::pair<const char*, bool>> frames;
    };
    const Case cases[] = {
        {"a block between two runs takes one hit a frame", "1 1 1\n2 8 3\n4 4 4", 1, 1, {{".", true}, {"0", false}}},
        {"a three-hit piece lasts three frames", "2 10 3\n1 1 1", 1, 1, {{".", true}, {".", true}, {"0", false}}},
    };
    for (const Case& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.board)) << c.what;
        for (size_t f = 0; f < c.frames.size(); ++f) {
            // Ends the one-hit limit of the previous frame and empties its records. The removals
            // are not committed in between, so the same runs are found and hit the obstacle again.
            board.resetAllStepInfos();
            runFrame(board);
            board.updateObstacleStatus();
            const GameModel_ChessCell* cell = board.getCellInfo(c.x, c.y);
            const int status = cell->m_item.m_nRemoveStatus;
            const std::string code = status == 0 ? "." : std::to_string(status - 1);
            EXPECT_EQ(code, c.frames[f].first) << c.what << ", frame " << f + 1;
            // True only when the obstacle's record is the sole one, at delay 0. The block between
            // two runs would fail here if each run added its own.
            EXPECT_EQ(updatesOf(board) == (std::vector<Update>{{c.x, c.y, 0}}), c.frames[f].second)
                << c.what << ", frame " << f + 1;
            // For these obstacles m_nSpecial counts the hits taken, including the one that removes
            // the piece.
            EXPECT_EQ(cell->m_item.m_nSpecial, std::min<size_t>(f + 1, c.frames.size())) << c.what;
        }
    }
}

TEST(Obstacle, OneChangedPieceRecordPerCellAtItsSmallestDelay) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board.init(3, 1));
    GameModel_ItemUpdateInfo cover;
    cover.m_nX = 1;
    cover.m_nKind = UPDATE_SKY;
    cover.m_nValue = 9;
    board.m_vItemUpdates.push_back(cover);  // a cover change is a record of its own
    // Cell (1, 0) gets 5, then 2, then 7: the smaller value replaces the delay, the larger is
    // ignored, and the result is 2. The record keeps its place ahead of (2, 0), although its final
    // delay came later.
    board.addOrUpdateObstacleStatusInfo(1, 0, 5);
    board.addOrUpdateObstacleStatusInfo(2, 0, 3);
    board.addOrUpdateObstacleStatusInfo(1, 0, 2);
    board.addOrUpdateObstacleStatusInfo(1, 0, 7);
    std::vector<std::vector<int>> records;
    for (const GameModel_ItemUpdateInfo& u : board.m_vItemUpdates) {
        records.push_back({u.m_nX, u.m_nY, u.m_nKind, u.m_nValue});
    }
    EXPECT_EQ(records, (std::vector<std::vector<int>>{{1, 0, 8, 9}, {1, 0, 6, 2}, {2, 0, 6, 3}}));
}

TEST(Obstacle, ExitCellsLetOneGoalPieceOutEach) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "4 5 6\n12 1 12+k"));
    // Exit cells are stored as flat x, y pairs: (0, 0) and (2, 0).
    board.m_vSweetieTargetCells = {0, 0, 2, 0};
    // No run on the board: the run check reports the collected piece.
    EXPECT_TRUE(board.piece_check_canRemove());
    EXPECT_EQ(codesOf(board), tidy(". . .\n0 . ."));
    ASSERT_EQ(board.m_vRemoveAlone.size(), 1u);
    EXPECT_EQ(board.m_vRemoveAlone[0].m_nDelay, 0);
    EXPECT_EQ(board.m_vSweetieTargetCells, (std::vector<uint8_t>{2, 0})) << "the covered exit still waits";

    // After the commit a second goal piece on the same exit stays.
    board.piece_remove_allWillRemovePiece();
    // The step records and removal state of the first piece have to be gone, otherwise the next
    // check could report the old collection again.
    board.resetAllStepInfos();
    // Puts a goal piece straight into the emptied cell. Its exit pair was erased with the first
    // piece, so the check returns false.
    board.getCellInfo(0, 0)->m_item.m_nType = ITEM_COLLECTABLE;
    EXPECT_FALSE(board.piece_check_canRemove());
    EXPECT_EQ(codesOf(board), tidy(". . .\n. . ."));

    // Once the cover is gone the other exit lets its piece out.
    board.getCellInfo(2, 0)->m_sky.unlock();
    EXPECT_TRUE(board.checkTargetPieceCollected());
    EXPECT_EQ(codesOf(board), tidy(". . .\n. . 0"));
    EXPECT_TRUE(board.m_vSweetieTargetCells.empty());
}

TEST(Obstacle, HiddenTargetsUncoveredWithTheirDelay) {
    // A cell whose removal is started by hand, with its delay code. The cell itself stores the
    // code plus 1, because a status of 0 means not being removed.
    struct Removing {
        int x;
        int y;
        int code;
    };
    struct Case {
        const char* what;
        const char* board;
        std::vector<Removing> removing;
        bool twoLevelGround;  // the ground at (1, 1) takes two hits
        // Finding the target adds to the first item goal only when that goal has type 18. With
        // type 1 the target is still uncovered but nothing is collected.
        int firstGoalType;
        bool uncovered;
        // The largest code among the target's cells being removed, so it appears once the last of
        // them has gone. Codes 4 at (1, 1) and 9 at (0, 0) give 9, even though (0, 0) has no
        // ground.
        int delay;
        int collected;
    };
    // The target covers the lower left 2 x 2 cells.
    const Case cases[] = {
        {"the last ground cleared at code 4", "1 2 3\n4 5+g 6\n1 2 3", {{1, 1, 4}}, false, 18, true, 4, 1},
        {"the largest code of the cleared grounds",
         "1 2 3\n4+g 5+g 6\n1 2 3",
         {{1, 1, 4}, {0, 1, 6}},
         false,
         18,
         true,
         6,
         1},
        {"every cell being removed adds its code, ground or not",
         "1 2 3\n4 5+g 6\n1 2 3",
         {{1, 1, 4}, {0, 0, 9}},
         false,
         18,
         true,
         9,
         1},
        {"another first goal counts nothing", "1 2 3\n4 5+g 6\n1 2 3", {{1, 1, 4}}, false, 1, true, 4, 0},
        {"a ground still standing keeps it covered", "1 2 3\n4+g 5+g 6\n1 2 3", {{1, 1, 4}}, false, 18, false, 0, 0},
        {"a ground of two levels outlasts one removal", "1 2 3\n4 5 6\n1 2 3", {{1, 1, 4}}, true, 18, false, 0, 0},
        {"a removal under a cover clears no ground", "1 2 3\n4 5+k+g 6\n1 2 3", {{1, 1, 4}}, false, 18, false, 0, 0},
        {"the goal piece clears no ground", "1 2 3\n4 12+g 6\n1 2 3", {{1, 1, 4}}, false, 18, false, 0, 0},
    };
    for (const Case& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.board)) << c.what;
        if (c.twoLevelGround) {
            GameModel_ChessCell_Ground& ground = board.getCellInfo(1, 1)->m_ground;
            ground.m_nType = GROUND_TILE;
            // Level 0 with a maximum of 1 leaves one more level after a single removal, so the
            // ground still hides the target.
            ground.m_nLevel = 0;
            ground.m_nMax = 1;
        }
        GameModel_UnderGroundInfo target;
        target.m_nX = 0;
        target.m_nY = 0;
        target.m_nType = 3;
        target.m_nWidth = 2;
        target.m_nHeight = 2;
        board.m_vUnderGround = {target};
        GameModel_ItemGoal goal;
        goal.m_nType = static_cast<uint8_t>(c.firstGoalType);
        goal.m_nTarget = 1;
        board.m_goalInfo.m_vItemGoals = {goal};
        for (const Removing& r : c.removing) {
            // Marks the cell directly, without a run or a skill, so only the check for hidden
            // targets is at work. The removal is never committed: the check judges from the
            // pending state which grounds will be gone.
            board.getCellInfo(r.x, r.y)->onRemoveDidStart(r.code + 1);
        }
        board.checkTargetPieceCollected();
        // Has to be a fatal assertion, since the first entry is read below.
        ASSERT_EQ(board.m_vUnderGroundFound.size(), c.uncovered ? 1u : 0u) << c.what;
        EXPECT_EQ(board.m_vUnderGround.size(), c.uncovered ? 0u : 1u) << c.what;
        if (c.uncovered) {
            EXPECT_EQ(board.m_vUnderGroundFound[0].m_nDelay, c.delay) << c.what;
            EXPECT_EQ(board.m_vUnderGroundFound[0].m_nType, 3) << c.what;
        }
        EXPECT_EQ(board.m_goalInfo.m_vItemGoals[0].m_nCollected, c.collected) << c.what;
        // The found list holds this frame's finds only.
        board.checkTargetPieceCollected();
        EXPECT_TRUE(board.m_vUnderGroundFound.empty()) << c.what;
    }
}

TEST(Obstacle, HiddenTargetReachingPastTheEdge) {
    // The cells of a target beyond the board hold no ground to clear.
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "1 2 3\n4 5 6\n1 2+g 3"));
    GameModel_UnderGroundInfo target;
    // The target spans x = 1 to 3 on a board whose last column is 2. Clearing the ground at (1, 0)
    // is enough, and the cell at x = 3 must neither block the find nor be read.
    target.m_nX = 1;
    target.m_nY = 0;
    target.m_nWidth = 3;
    target.m_nHeight = 1;
    board.m_vUnderGround = {target};
    // A status of 5 is delay code 4, the value expected below.
    board.getCellInfo(1, 0)->onRemoveDidStart(5);
    board.checkTargetPieceCollected();
    ASSERT_EQ(board.m_vUnderGroundFound.size(), 1u);
    EXPECT_EQ(board.m_vUnderGroundFound[0].m_nDelay, 4);
    EXPECT_TRUE(board.m_vUnderGround.empty());
}

TEST(Obstacle, NeighboursOnTheBoardInRandomOrder) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board.init(3, 3));
    using Pos = std::pair<int8_t, int8_t>;
    const std::pair<Pos, std::set<Pos>> cases[] = {
        {{0, 0}, {{1, 0}, {0, 1}}},
        {{1, 0}, {{0, 0}, {2, 0}, {1, 1}}},
        {{1, 1}, {{0, 1}, {2, 1}, {1, 0}, {1, 2}}},
        {{2, 2}, {{1, 2}, {2, 1}}},
    };
    for (const auto& c : cases) {
        const std::vector<Pos> around = board.getAroundPieceXY(c.first.first, c.first.second);
        EXPECT_EQ(std::set<Pos>(around.begin(), around.end()), c.second);
        // The set comparison ignores order but would also hide a duplicate. Comparing the sizes
        // rules that out.
        EXPECT_EQ(around.size(), c.second.size());
    }
    // The order changes between calls.
    Vesk_DefaultEngine::reset();
    std::set<std::vector<Pos>> orders;
    // Four neighbours can be ordered in 24 ways, so with an even shuffle 40 equal results are
    // practically impossible.
    for (int i = 0; i < 40; ++i) {
        orders.insert(board.getAroundPieceXY(1, 1));
    }
    EXPECT_GT(orders.size(), 1u);
}

}  // namespace
