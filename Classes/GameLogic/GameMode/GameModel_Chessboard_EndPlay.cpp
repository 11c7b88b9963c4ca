// Moves, seconds, count-down pieces and the end of play.

#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <algorithm>
#include <string>

#include "GameLogic/GameMode/GameModel_Notifier.h"

void GameModel_Chessboard::reduceSteps(int n) {
    const int limit = m_nStepLimit + m_nExtraSteps;
    const int used = std::min(std::max(0, m_nStepsUsed + n), limit);
    m_nStepsUsed = static_cast<uint16_t>(used);
    // Made once: a post builds no string.
    static const std::string s_name(s_szStepChange);
    static const std::string s_payload("");
    GameModel_Notifier::post(s_name, s_payload, true);
}

void GameModel_Chessboard::doLevelCountDown(float /*dt*/) {
    if (m_nSecondsLeft > 0) {
        --m_nSecondsLeft;
    }
}

bool GameModel_Chessboard::isEndPlay() const {
    if (m_bPetTrial) {
        return false;
    }
    if (!isCountDownLevel()) {
        if (m_nStepsUsed < m_nStepLimit + m_nExtraSteps) {
            return isWin();
        }
        return true;
    }
    // A timed board: a count that went below zero is out of time too.
    if (m_nSecondsLeft <= 0) {
        return true;
    }
    return isWin();
}

std::vector<GameModel_ItemUpdateInfo> GameModel_Chessboard::checkCountDownPieceItem() {
    std::vector<GameModel_ItemUpdateInfo> updates;
    if (m_nHeroMode != HERO_NONE || m_bCountDownExploded || m_nCols == 0) {
        return updates;
    }
    // Through a raw pointer and a count taken once: the stores below would
    // otherwise make the compiler work out the list's size for every cell.
    // The removals started here move no cell.
    GameModel_ChessCell* const cells = m_vCells.data();
    const size_t count = m_vCells.size();
    for (size_t i = 0; i < count; ++i) {
        GameModel_ChessCell_Item& item = cells[i].m_item;
        if (item.m_nType != ITEM_COUNTDOWN) {
            continue;
        }
        if (item.m_nSpecial > 0) {
            --item.m_nSpecial;
        }
        const int x = static_cast<int>(i % m_nCols);
        const int y = static_cast<int>(i / m_nCols);
        GameModel_ItemUpdateInfo update;
        update.m_nX = static_cast<uint8_t>(x);
        update.m_nY = static_cast<uint8_t>(y);
        update.m_nKind = UPDATE_PIECE;
        update.m_nValue = 0;
        updates.push_back(update);
        if (item.m_nSpecial == 0 && !isWin()) {
            m_bCountDownExploded = true;
            piece_remove_one(x, y, 0, REMOVED_BY_BOARD);
        }
    }
    return updates;
}

int GameModel_Chessboard::getTargetGoalPercent() const {
    // A target of 0 is met from the start: it counts as 100 % instead of a
    // division by zero.
    const auto percentOf = [](uint64_t reached, uint64_t target) -> uint64_t {
        return target == 0 ? 100 : reached * 100 / target;
    };
    if (m_goalInfo.m_nKind == GOAL_SCORE) {
        return static_cast<int>(percentOf(m_goalInfo.m_nCurScore, m_goalInfo.m_nTargetScore));
    }
    const std::vector<GameModel_ItemGoal>& goals = m_goalInfo.m_vItemGoals;
    if (goals.empty()) {
        return 0;
    }
    uint64_t sum = 0;
    for (const GameModel_ItemGoal& goal : goals) {
        sum += percentOf(goal.m_nCollected, goal.m_nTarget);
    }
    return static_cast<int>(sum / goals.size());
}
