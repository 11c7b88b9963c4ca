// New pieces: what enters the board from a source during a drop. A forced
// drop of the level comes first; then the keep-goal rule, which lets goal
// pieces enter only at the level's sweetie drop cells until the board holds
// as many as the level asks; then a weighted pick among the drop rates.

#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <algorithm>
#include <cstddef>

#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"

namespace {

bool s_isPiece(const GameModel_ChessCell_Item& item, uint8_t type, uint8_t special) {
    return item.m_nType == type && item.m_nSpecial == special;
}

}  // namespace

int GameModel_Chessboard::piece_builder(int index) {
    GameModel_ChessCell_Item piece;
    piece.m_nType = ITEM_RANDOM;

    // A forced drop decides the piece; one of ITEM_RANDOM leaves it to the
    // other rules, so no placeholder ever enters the board.
    if (!m_vDropRules.empty()) {
        // The queue holds (type, special) pairs; a lone trailing byte is no
        // pair and is dropped.
        if (m_vDropRules.size() >= 2) {
            piece.m_nType = m_vDropRules[0];
            piece.m_nSpecial = m_vDropRules[1];
            m_vDropRules.erase(m_vDropRules.begin(), m_vDropRules.begin() + 2);
        } else {
            ENG_LOG("drop rule without a special dropped[%d]", m_vDropRules[0]);
            m_vDropRules.clear();
        }
    }

    if (piece.m_nType == ITEM_RANDOM && !m_vKeepGoals.empty() && Vesk_Helper::rndRate(100, 100)) {
        const bool known = index >= 0 && static_cast<size_t>(index) < m_vDropInfos.size();
        const int fromX = known ? m_vDropInfos[static_cast<size_t>(index)].m_nFromX : -1;
        const int fromY = known ? m_vDropInfos[static_cast<size_t>(index)].m_nFromY : -1;
        const bool won = isWin();
        for (size_t i = 0; i + 2 < m_vKeepGoals.size(); i += 3) {
            const uint8_t type = m_vKeepGoals[i];
            const uint8_t special = m_vKeepGoals[i + 1];
            int onBoard = 0;
            for (const GameModel_ChessCell& cell : m_vCells) {
                onBoard += s_isPiece(cell.m_item, type, special) ? 1 : 0;
            }
            int built = 0;
            for (const GameModel_ChessCell_Item& item : m_vNewItems) {
                built += s_isPiece(item, type, special) ? 1 : 0;
            }
            int remaining = m_vKeepGoals[i + 2] - onBoard - built;
            if (m_goalInfo.m_nKind == GOAL_ITEMS) {
                for (const GameModel_ItemGoal& goal : m_goalInfo.m_vItemGoals) {
                    if (goal.m_nType == type && goal.m_nSubType == special) {
                        remaining = std::min(remaining, goal.m_nTarget - goal.m_nCollected - onBoard - built);
                        break;
                    }
                }
            }
            if (remaining > 0 && !won && Vesk_Helper::rndRate(100, 100)) {
                for (size_t c = 0; c + 1 < m_vSweetieDropCells.size(); c += 2) {
                    if (known && m_vSweetieDropCells[c] == uint8_t(fromX) &&
                        m_vSweetieDropCells[c + 1] == uint8_t(fromY)) {
                        piece.m_nType = type;
                        piece.m_nSpecial = special;
                        break;
                    }
                }
                break;
            }
        }
    }

    if (piece.m_nType == ITEM_RANDOM) {
        unsigned total = 0;
        for (size_t i = 0; i + 2 < m_vDropRates.size(); i += 3) {
            total += m_vDropRates[i + 2];
        }
        if (total == 0) {
            // No rate to pick from (no table, or every weight 0): a plain
            // colour, as the initial deal does.
            piece.m_nType = static_cast<uint8_t>(Vesk_Helper::rndInt(ITEM_COLOUR_FIRST, ITEM_COLOUR_LAST));
            piece.m_nSpecial = SPECIAL_PLAIN;
        } else {
            const unsigned r = Vesk_Helper::rndInt() % total;
            unsigned sum = 0;
            for (size_t i = 0; i + 2 < m_vDropRates.size(); i += 3) {
                sum += m_vDropRates[i + 2];
                if (sum > r) {
                    piece.m_nType = m_vDropRates[i];
                    piece.m_nSpecial = m_vDropRates[i + 1];
                    break;
                }
            }
        }
    }

    piece.m_nCount = 1;
    m_vNewItems.push_back(piece);
    return static_cast<int>(m_vNewItems.size());
}
