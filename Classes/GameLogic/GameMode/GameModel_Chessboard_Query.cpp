// Level queries and board modes: the goal of a level before any board
// exists, the outcome of a level, the boosters of the board, the low-moves
// warning, sweetie entry positions, cell positions, and the win and
// score-bar measures they rest on.

#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "GameData/PropInfoList.h"
#include "GameLogic/GameMode/GameModel_LevelRowChecker.h"
#include "Vesk/Vesk_DB.h"
#include "base/Log.h"

// Reads the goal of a level straight from the map database, so no board is needed. The result
// tells how far it got: 1 when the database doesn't open, 2 without a result set, 3 unless exactly
// one row matches, 4 when goal has been filled. On 1 to 3 goal is left as it was.
int GameModel_Chessboard::getCheckInfo(int level, GameModel_GoalInfo& goal) {
    Vesk_DB::Connection connection;
    if (!connection.open("map.db", "")) {
        return 1;
    }
    // Declared after the connection, so the result set is destroyed before it.
    std::unique_ptr<Vesk_DB::ResultSet> rows(connection.record_query("mapData", "mapID = " + std::to_string(level)));
    if (rows == nullptr) {
        return 2;
    }
    if (rows->getRows() != 1) {
        return 3;
    }
    rows->next();
    // Column 1 is mapID.
    const std::string text = rows->readString(GameModel_LevelRowChecker::COL_GOAL + 2);
    init_goalInfo(splitLevelColumn(text), goal);
    ENG_LOG("map info :goal[%s]", text.c_str());
    return 4;
}

// Level, goal and score are filled for a lost level too. stars is written only on a win, so a
// caller must not read it after false.
bool GameModel_Chessboard::getPlayResult(int& level, int& stars, int& score, GameModel_GoalInfo& goal) const {
    level = m_nMapId;
    goal = m_goalInfo;
    score = static_cast<int>(m_nScore);
    if (!isWin()) {
        return false;
    }
    getProgressPer(stars);
    return true;
}

// The list is flat: an id, then its value. Pairs whose id is in m_vUsableProps are kept in their
// order, and a last entry without a partner is ignored. With only 7 usable, {3, 5, 7, 2, 9} gives
// {7, 2}.
std::vector<int> GameModel_Chessboard::getPropInfo(const std::vector<int>& configuredPairs) const {
    std::vector<int> out;
    for (size_t i = 0; i + 2 <= configuredPairs.size(); i += 2) {
        const int id = configuredPairs[i];
        const bool usable =
            std::any_of(m_vUsableProps.begin(), m_vUsableProps.end(), [id](uint8_t prop) { return prop == id; });
        if (usable) {
            out.push_back(id);
            out.push_back(configuredPairs[i + 1]);
        }
    }
    return out;
}

std::vector<int> GameModel_Chessboard::getPropInfo() const { return getPropInfo(PropInfoList::currentPairs()); }

// A countdown level warns below 10 seconds, other levels at 5 steps or fewer. A step limit of 5 or
// less switches the warning off, since the limit itself already lies within the warning range.
bool GameModel_Chessboard::isPlayerWeak() const {
    if (isCountDownLevel()) {
        return m_nSecondsLeft < 10;
    }
    if (m_nStepLimit <= 5) {
        return false;
    }
    return getPlaySteps() <= 5;
}

// m_vSweetieDropCells is a flat list of x, y pairs. An x of -1 becomes 255 here and so matches an
// entry kept as 255.
bool GameModel_Chessboard::isDropSpecialPiece(int x, int y) const {
    // Entries left of or below the board are kept as byte 255, so positions
    // compare by their low bytes.
    const uint8_t bx = static_cast<uint8_t>(static_cast<unsigned>(x) & 0xffu);
    const uint8_t by = static_cast<uint8_t>(static_cast<unsigned>(y) & 0xffu);
    for (size_t i = 0; i + 2 <= m_vSweetieDropCells.size(); i += 2) {
        if (m_vSweetieDropCells[i] == bx && m_vSweetieDropCells[i + 1] == by) {
            return true;
        }
    }
    return false;
}

// Works back from the address of a cell to its position; cells lie row by row. With 9 columns,
// index 20 gives x = 2 and y = 2. x and y stay untouched when the result is false.
bool GameModel_Chessboard::getXYByInfo(int& x, int& y, const GameModel_ChessCell* cell) const {
    if (cell == nullptr || m_vCells.empty() || m_nCols == 0) {
        return false;
    }
    // Compared as addresses: a pointer from elsewhere is not a cell of ours.
    const uintptr_t first = reinterpret_cast<uintptr_t>(m_vCells.data());
    const uintptr_t at = reinterpret_cast<uintptr_t>(cell);
    // The order matters: the unsigned subtraction would wrap for an address below the first cell.
    // The remainder rejects an address inside a cell.
    if (at < first || (at - first) % sizeof(GameModel_ChessCell) != 0) {
        return false;
    }
    const uintptr_t index = (at - first) / sizeof(GameModel_ChessCell);
    if (index >= m_nCellCount || index >= m_vCells.size()) {
        return false;
    }
    x = static_cast<int>(index % m_nCols);
    y = static_cast<int>(index / m_nCols);
    return true;
}

// Fills the goal figures up to their targets instead of declaring a win; the outcome still comes
// from isWin.
void GameModel_Chessboard::cheat_win(const void* /*ignored*/) {
    m_nScore = static_cast<uint32_t>(m_nStarScores[0]);
    m_goalInfo.m_nCurScore = m_nScore;
    if (m_goalInfo.m_nKind == GOAL_SCORE) {
        m_goalInfo.m_nCurScore = m_goalInfo.m_nTargetScore;
        return;
    }
    for (GameModel_ItemGoal& item : m_goalInfo.m_vItemGoals) {
        item.m_nCollected = item.m_nTarget;
    }
    if (!m_goalInfo.m_vItemGoals.empty()) {
        // getProgressPer reads m_nCurScore and not m_nScore, so this value decides the stars and
        // the bar of a level with item goals.
        m_goalInfo.m_nCurScore = 100000;
    }
}

bool GameModel_Chessboard::isWin() const { return m_goalInfo.isMet(); }

// Each star has its own stretch of the bar, filled in proportion to the score. With scores 1000,
// 2000 and percents 25, 50 at the front, a score of 1500 gives one star and 25 + 500 / 1000 * 25 =
// 37.5. Both arrays need four entries: the fourth ends the bar and gives no star.
float GameModel_Chessboard::getProgressPer(int& stars) const {
    const int64_t score = m_goalInfo.m_nCurScore;
    const int32_t* T = m_nStarScores;
    const uint16_t* P = m_nStarPercents;
    stars = 0;
    for (int i = 2; i >= 0; --i) {
        if (score >= T[i]) {
            stars = i + 1;
            break;
        }
    }
    int64_t baseScore = 0;
    float basePercent = 0.0f;
    int spanPercent = P[0];
    int64_t spanScore = T[0];
    if (stars == 3 && score >= T[3]) {
        return 100.0f;
    }
    if (stars > 0) {
        baseScore = T[stars - 1];
        basePercent = P[stars - 1];
        spanPercent = P[stars] - P[stars - 1];
        // Widened before subtracting, so that two distant 32-bit scores can't overflow.
        spanScore = static_cast<int64_t>(T[stars]) - T[stars - 1];
    }
    // Keeps a zero span out of the division below and a negative score from giving a negative bar.
    if (spanPercent <= 0 || score < baseScore || spanScore <= 0) {
        return 0.0f;
    }
    return basePercent +
           static_cast<float>(score - baseScore) / static_cast<float>(spanScore) * static_cast<float>(spanPercent);
}
