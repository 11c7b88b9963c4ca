// The level row parsers over arbitrary text: one line per level column
// (description to dir). Every parser runs on whatever the lines hold and
// must stay on the board; a row the row check accepts is also filled and
// dropped once, which must end.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_LevelRowChecker.h"
#include "base/Log.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::vector<std::vector<int>> columnsOf(const std::string& text) {
    std::vector<std::vector<int>> columns;
    size_t start = 0;
    while (columns.size() < 11) {
        const size_t end = text.find('\n', start);
        const std::string line = start < text.size()
                                     ? text.substr(start, end == std::string::npos ? std::string::npos : end - start)
                                     : std::string();
        columns.push_back(GameModel_Chessboard::splitLevelColumn(line));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return columns;
}

void parseAll(GameModel_Chessboard& board, const std::vector<std::vector<int>>& c) {
    board.init_description(c[0]);
    GameModel_Chessboard::init_goalInfo(c[1], board.m_goalInfo);
    board.init_dropRuleInfo(c[2]);
    board.init_keepGoalInfo(c[3]);
    board.init_dropRateInfo(c[4]);
    board.init_stealthInfo(c[5]);
    board.init_SweetieTargetInfo(c[6]);
    board.init_SweetieDropInfo(c[7]);
    board.init_mapInfo(c[8]);
    board.init_itemInfo(c[9]);
    board.init_dirInfo(c[10]);
}

// What the parsers promise whatever they were given.
void checkBoard(const GameModel_Chessboard& board) {
    check(board.m_vCells.size() == static_cast<size_t>(board.getCols()) * board.getRows());
    check(board.m_vCells.size() <= GameModel_Chessboard::s_nMaxCells);
    for (size_t i = 0; i + 1 < board.m_vSweetieTargetCells.size(); i += 2) {
        check(board.getCellInfo(board.m_vSweetieTargetCells[i], board.m_vSweetieTargetCells[i + 1]) != nullptr);
    }
    for (const GameModel_UnderGroundInfo& target : board.m_vUnderGround) {
        check(board.getCellInfo(target.m_nX, target.m_nY) != nullptr);
        check(board.getCellInfo(target.m_nX + target.m_nWidth - 1, target.m_nY + target.m_nHeight - 1) != nullptr);
    }
    for (const GameModel_ChessCell& cell : board.m_vCells) {
        const GameModel_ChessCell_Terrain& t = cell.m_terrain;
        if (t.m_nPortalRole == PORTAL_EXIT && GameModel_Chessboard::isPortalCode(t.m_nDirs[0])) {
            check(board.getCellInfo(t.m_nDirs[1], t.m_nDirs[2]) != nullptr);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The boards' debug trace goes to the standard output.
    static bool quiet = (eng::Log::setQuiet(true), std::freopen("/dev/null", "w", stdout) != nullptr);
    (void)quiet;
    const std::vector<std::vector<int>> columns = columnsOf(std::string(reinterpret_cast<const char*>(data), size));

    // The parsers alone, in the loader's order, on a board that already
    // holds an earlier level.
    GameModel_Chessboard board;
    board.init(9, 9);
    parseAll(board, columns);
    checkBoard(board);

    const GameModel_LevelRowChecker checker(columns, GameModel_LevelRowChecker::Reading::AsStored);
    if (!checker.isSound()) {
        check(!checker.faults().front().text().empty());
        return 0;
    }
    // An accepted row is filled as the loader fills it, and its drop ends.
    GameModel_Chessboard accepted;
    parseAll(accepted, columns);
    checkBoard(accepted);
    accepted.chessboard_init_comb();
    for (size_t i = 0; i < accepted.m_vCells.size(); i += 3) {
        GameModel_ChessCell& cell = accepted.m_vCells[i];
        if (cell.m_terrain.canPlace() && cell.m_item.m_nType >= 1 && cell.m_item.m_nType <= 6) {
            cell.m_item.m_nType = 0;
        }
    }
    if (accepted.piece_autoDrop()) {
        accepted.piece_autoDrop_refresh();
    }
    return 0;
}
