// Combinations of two swapped specials: every row of the combination table
// with its result fields and the cells it marks, and the colour piece's
// combinations with a jewel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "RoundTestSupport.h"

namespace {

using round_support::codesOf;
using round_support::tidy;

// A 6 x 6 board of plain jewels with the pair at A (1, 2) and B (2, 2):
// A holds the piece that came from B, B the piece the player moved.
std::string boardWith(const std::string& a, const std::string& b) {
    return "1 2 3 4 5 6\n"
           "4 5 6 1 2 3\n"
           "1 2 3 4 5 6\n"
           "4 " +
           a + " " + b +
           " 1 2 3\n"
           "1 2 3 4 5 6\n"
           "4 5 6 1 2 3";
}

TEST(Combine, TableOfSpecialPairs) {
    const char* const nothing = ". . . . . .\n. . . . . .\n. . . . . .\n. . . . . .\n. . . . . .\n. . . . . .";
    struct Case {
        const char* a;
        const char* b;
        int code;
        int x;
        int y;
        int param;
        int spanX;
        int spanY;
        const char* codes;
    };
    const Case cases[] = {
        // Two row (or two column) removers: the row and the column of B.
        {"2r", "3r", 6, 2, 2, 0, 1, 1, ". . 3 . . .\n. . 2 . . .\n. . 1 . . .\n2 0 0 1 2 3\n. . 1 . . .\n. . 2 . . ."},
        {"2c", "3c", 6, 2, 2, 0, 1, 1, ". . 3 . . .\n. . 2 . . .\n. . 1 . . .\n2 0 0 1 2 3\n. . 1 . . .\n. . 2 . . ."},
        // A row and a column remover: each fires, B's line first.
        {"2r", "3c", 6, 2, 2, 0, 1, 1, ". . 3 . . .\n. . 2 . . .\n. . 1 . . .\n1 0 0 2 3 4\n. . 1 . . .\n. . 2 . . ."},
        {"2c", "3r", 6, 2, 2, 0, 1, 1, ". 3 . . . .\n. 2 . . . .\n. 1 . . . .\n2 0 0 1 2 3\n. 1 . . . .\n. 2 . . . ."},
        // An area blast with a line: three rows and three columns through B.
        {"2a", "3r", 6, 2, 2, 0, 3, 3, ". 3 3 3 . .\n. 2 2 2 . .\n2 1 1 1 2 3\n2 0 0 1 2 3\n2 1 1 1 2 3\n. 2 2 2 . ."},
        {"2c", "3a", 6, 2, 2, 0, 3, 3, ". 3 3 3 . .\n. 2 2 2 . .\n2 1 1 1 2 3\n2 0 0 1 2 3\n2 1 1 1 2 3\n. 2 2 2 . ."},
        {"2d", "3d", 10, 2, 2, 1, 0, 0, ". . 3 . . 3\n2 . 2 . 2 .\n. 1 1 1 . .\n2 0 0 1 2 3\n. 1 1 1 . .\n2 . 2 . 2 ."},
        {"2a", "3a", 11, 2, 2, 2, 0, 0, ". . . . . .\n2 2 2 2 2 .\n2 1 1 1 2 .\n2 0 0 1 2 .\n2 1 1 1 2 .\n2 2 2 2 2 ."},
        // A diagonal piece with a line: the diagonals and the line through
        // the diagonal piece's cell.
        {"2r", "3d", 8, 2, 2, 0, 0, 0, ". . . . . 3\n2 . . . 2 .\n. 1 . 1 . .\n2 0 0 1 2 3\n. 1 . 1 . .\n2 . . . 2 ."},
        {"2c", "3d", 9, 2, 2, 0, 0, 0, ". . 3 . . 3\n2 . 2 . 2 .\n. 1 1 1 . .\n. 0 0 . . .\n. 1 1 1 . .\n2 . 2 . 2 ."},
        {"2d", "3r", 8, 1, 2, 0, 0, 0, ". . . . 3 .\n. . . 2 . .\n1 . 1 . . .\n1 0 0 2 3 4\n1 . 1 . . .\n. . . 2 . ."},
        {"2d", "3c", 9, 1, 2, 0, 0, 0, ". 3 . . 3 .\n. 2 . 2 . .\n1 1 1 . . .\n. 0 0 . . .\n1 1 1 . . .\n. 2 . 2 . ."},
        // A diagonal piece with an area blast: diagonals and a 3 x 3 area.
        {"2d", "3a", 12, 1, 2, 1, 0, 0, ". . . . 3 .\n. . . 2 . .\n1 1 1 . . .\n1 0 0 . . .\n1 1 1 . . .\n. . . 2 . ."},
        {"2a", "3d", 12, 2, 2, 1, 0, 0, ". . . . . 3\n2 . . . 2 .\n. 1 1 1 . .\n. 0 0 1 . .\n. 1 1 1 . .\n2 . . . 2 ."},
        // Two colour pieces clear the whole board.
        {"7", "7", 13, -1, -1, -1, -1, -1,
         "100 100 100 100 100 100\n100 100 100 100 100 100\n100 100 100 100 100 100\n"
         "100 100 100 100 100 100\n100 100 100 100 100 100\n100 100 100 100 100 100"},
        // A colour piece with a plain jewel: every jewel of that colour.
        {"7", "1", 14, 1, 2, 1, 0, 0,
         "100 . . . . .\n. . . 100 . .\n100 . . . . .\n. 100 100 100 . .\n100 . . . . .\n. . . 100 . ."},
        {"5", "7", 14, 2, 2, 5, 0, 0,
         ". . . . 100 .\n. 100 . . . .\n. . . . 100 .\n. 100 100 . . .\n. . . . 100 .\n. 100 . . . ."},
        // Pairs the table does not list: judged by their runs.
        {"2", "3", 0, -1, -1, -1, -1, -1, nothing},
        {"2r", "3", 0, -1, -1, -1, -1, -1, nothing},
        {"2r", "8", 0, -1, -1, -1, -1, -1, nothing},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.a) + " at A, " + c.b + " at B";
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, boardWith(c.a, c.b))) << what;
        const GameModel_SwapResult result = board.swapRemoveItem(1, 2, 2, 2);
        EXPECT_EQ(result.m_nCode, c.code) << what;
        if (c.x >= 0) {
            EXPECT_EQ(result.m_nX, c.x) << what;
            EXPECT_EQ(result.m_nY, c.y) << what;
            EXPECT_EQ(result.m_nParam, c.param) << what;
            EXPECT_EQ(result.m_nSpanX, c.spanX) << what;
            EXPECT_EQ(result.m_nSpanY, c.spanY) << what;
        }
        EXPECT_EQ(codesOf(board), tidy(c.codes)) << what;
    }
}

TEST(Combine, SwappedSpecialsGoSilently) {
    // The silent pair keeps its pieces from firing their own shapes: only
    // the combination's shape is drawn.
    struct Case {
        const char* a;
        const char* b;
        std::vector<int> kinds;  // effect kinds in order
        int silentMode;          // delete mode of A and B
        int firstX;              // the first single removal: A, B or the
        int firstY;              // bottom of B's column
    };
    const Case cases[] = {
        {"2r", "3r", {2, 1}, 2, 1, 2}, {"2a", "3a", {3}, 2, 1, 2}, {"2d", "3d", {3, 4, 1, 2}, 2, 1, 2},
        {"2r", "3c", {2, 1}, 0, 2, 0}, {"7", "7", {5}, 2, 2, 2},
    };
    for (const Case& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, boardWith(c.a, c.b)));
        board.swapRemoveItem(1, 2, 2, 2);
        std::vector<int> kinds;
        for (const GameModel_AniInfo& info : board.m_vAniInfos) {
            kinds.push_back(info.m_nKind);
        }
        EXPECT_EQ(kinds, c.kinds) << c.a << " " << c.b;
        EXPECT_EQ(board.getCellInfo(1, 2)->m_item.m_nDeleteMode, c.silentMode) << c.a << " " << c.b;
        EXPECT_EQ(board.getCellInfo(2, 2)->m_item.m_nDeleteMode, c.silentMode) << c.a << " " << c.b;
        ASSERT_FALSE(board.m_vRemoveAlone.empty()) << c.a << " " << c.b;
        EXPECT_EQ(board.m_vRemoveAlone[0].m_nX, c.firstX) << c.a << " " << c.b;
        EXPECT_EQ(board.m_vRemoveAlone[0].m_nY, c.firstY) << c.a << " " << c.b;
    }
}

TEST(Combine, ColourPieceWithAStripedJewelMakesEveryJewelOfItsColourSpecial) {
    struct Case {
        const char* jewel;
        std::vector<int> specials;  // of the colour-1 jewels in row order
    };
    const Case cases[] = {
        {"1r", {1, 2, 1, 2, 1, 2}},
        {"1c", {1, 2, 1, 2, 1, 2}},
        {"1a", {3, 3, 3, 3, 3, 3}},
        {"1d", {4, 4, 4, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, boardWith(c.jewel, "7")));
        // A colour-1 jewel that already holds a special keeps it.
        board.getCellInfo(0, 5)->m_item.m_nSpecial = SPECIAL_DIAGONAL;
        const GameModel_SwapResult result = board.swapRemoveItem(1, 2, 2, 2);
        EXPECT_EQ(result.m_nCode, SWAP_COLOUR_SPECIAL) << c.jewel;
        EXPECT_EQ(result.m_nX, 2) << c.jewel;
        EXPECT_EQ(result.m_nY, 2) << c.jewel;
        EXPECT_EQ(result.m_nParam, 1) << c.jewel;
        const GameModel_ChessCell* piece = board.getCellInfo(2, 2);
        EXPECT_EQ(piece->m_item.m_nColorTarget, 1);
        EXPECT_EQ(piece->m_item.m_nRemoveStatus, 101);
        EXPECT_EQ(piece->m_item.m_nDeleteMode, DELETE_ALONE);
        EXPECT_EQ(board.getCellInfo(1, 2)->m_item.m_nRemoveStatus, 101) << "the striped jewel itself";
        std::vector<int> specials;
        for (int y = 0; y < board.getRows(); ++y) {
            for (int x = 0; x < board.getCols(); ++x) {
                const GameModel_ChessCell_Item& item = board.getCellInfo(x, y)->m_item;
                if (item.m_nType != 1 || (x == 1 && y == 2)) {
                    continue;
                }
                EXPECT_EQ(item.m_nRemoveStatus, 101) << c.jewel << " at " << x << "," << y;
                if (!(x == 0 && y == 5)) {
                    specials.push_back(item.m_nSpecial);
                }
            }
        }
        EXPECT_EQ(specials, std::vector<int>(c.specials.begin(), c.specials.end() - 1)) << c.jewel;
        EXPECT_EQ(board.getCellInfo(0, 5)->m_item.m_nSpecial, SPECIAL_DIAGONAL) << c.jewel;
        // Every special that went off drew its shape.
        EXPECT_FALSE(board.m_vAniInfos.empty()) << c.jewel;
    }
}

TEST(Combine, ColourPieceWithAJewelOfAnUnlistedKindIsNoCombination) {
    // Only a plain jewel or one of the four removers pairs with a colour
    // piece; any other special leaves the swap to its runs.
    for (const int special : {5, 6, 255}) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, boardWith("1", "7")));
        board.getCellInfo(1, 2)->m_item.m_nSpecial = static_cast<uint8_t>(special);
        const GameModel_SwapResult result = board.swapRemoveItem(1, 2, 2, 2);
        EXPECT_EQ(result.m_nCode, SWAP_NONE) << "special " << special;
        EXPECT_EQ(board.getCellInfo(2, 2)->m_item.m_nColorTarget, 0) << "special " << special;
        EXPECT_TRUE(board.m_vRemoveAlone.empty()) << "special " << special;
        EXPECT_EQ(board.getCellInfo(2, 2)->m_item.m_nRemoveStatus, 0) << "special " << special;
    }
}

TEST(Combine, ColourPieceLeavesLockedJewelsPlain) {
    // A jewel of the colour under a lock is removed with the others but gets
    // no special, so nothing goes off under the lock.
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, boardWith("1r", "7")));
    GameModel_ChessCell_Sky& lock = board.getCellInfo(3, 0)->m_sky;
    lock.m_nType = SKY_LOCK;
    ASSERT_TRUE(lock.isLock());
    EXPECT_EQ(board.swapRemoveItem(1, 2, 2, 2).m_nCode, SWAP_COLOUR_SPECIAL);
    const GameModel_ChessCell_Item& locked = board.getCellInfo(3, 0)->m_item;
    EXPECT_EQ(locked.m_nSpecial, SPECIAL_PLAIN);
    EXPECT_EQ(locked.m_nRemoveStatus, 101);
    // The cycle goes on with the next open jewel (row order from the bottom).
    EXPECT_EQ(board.getCellInfo(0, 1)->m_item.m_nSpecial, SPECIAL_ROW);
    EXPECT_EQ(board.getCellInfo(3, 2)->m_item.m_nSpecial, SPECIAL_COLUMN);
}

}  // namespace
