// What the board does by itself when the cascades of a player round have
// settled: spreading pieces, crawling covers, covers thrown by
// ITEM_COVER_THROWER pieces, growing goals; and the pet bonus at the end of
// the frames.
//
// The actions collect their pieces column by column (x from 0, then y from
// 0 upward).

#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <string>

#include "GameLogic/GameMode/GameModel_Notifier.h"
#include "Vesk/Vesk_DefaultEngine.h"

namespace {

GameModel_ItemUpdateInfo s_update(int x, int y, uint8_t kind) {
    GameModel_ItemUpdateInfo update;
    update.m_nX = static_cast<uint8_t>(x);
    update.m_nY = static_cast<uint8_t>(y);
    update.m_nKind = kind;
    update.m_nValue = 0;
    return update;
}

}  // namespace

// Runs the automatic actions in a fixed order: spreaders, crawling covers, throwers, then the
// goals. m_bSpreaderHit ends up false on every path, so a hit holds back the spreaders for one
// round end only. findCanRemove comes last, with or without actions, so that it works on the cells
// as the actions left them.
void GameModel_Chessboard::roundEndAndDoAutoAction(bool doActions) {
    if (doActions) {
        // One look at the cells tells which actions have a piece to act on;
        // an action without one would find nothing, draw nothing and change
        // nothing. No action makes a piece another one acts on: a spreader
        // and a crawling cover take jewels, never a cover or a thrower.
        bool spreaders = false;
        bool covers = false;
        bool throwers = false;
        for (const GameModel_ChessCell& cell : m_vCells) {
            const bool locked = cell.m_sky.isLock();
            spreaders |= cell.m_item.m_nType == ITEM_SPREADER && !locked;
            covers |= cell.m_sky.m_nType == SKY_COVER && locked;
            throwers |= cell.m_item.m_nType == ITEM_COVER_THROWER && !locked;
        }
        if (spreaders) {
            doItemAutoAction1();
        } else {
            // doItemAutoAction1 would clear the flag, but it is skipped here.
            m_bSpreaderHit = false;
        }
        if (covers) {
            doSkyAutoAction();
        }
        if (throwers) {
            doItemAutoAction2();
        }
        // Has to follow the actions, as they put new pieces and covers on the board that the goals
        // count.
        checkGoalItemsChanged();
    } else {
        m_bSpreaderHit = false;
    }
    findCanRemove();
}

// Turns at most one neighbouring piece into a spreader, and none when a spreader was hit in this
// round. A plain jewel is preferred; a special one is taken only if no spreader has a plain one
// beside it.
void GameModel_Chessboard::doItemAutoAction1() {
    if (!m_bSpreaderHit) {
        // The scratch list is shared with doSkyAutoAction, so its content is valid only within one
        // call.
        std::vector<t_chess_pos>& spreaders = m_vPosScratch;
        spreaders.clear();
        for (int x = 0; x < m_nCols; ++x) {
            for (int y = 0; y < m_nRows; ++y) {
                const GameModel_ChessCell& cell = cellAt(x, y);
                if (cell.m_item.m_nType == ITEM_SPREADER && !cell.m_sky.isLock()) {
                    spreaders.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y)});
                }
            }
        }
        // Without the shuffle the spreaders collected first, those with the lowest x, would grow
        // first each time.
        Vesk_DefaultEngine::shuffle(spreaders.begin(), spreaders.end());

        GameModel_ChessCell* target = nullptr;
        GameModel_ChessCell* fallback = nullptr;
        for (const t_chess_pos& p : spreaders) {
            for (const auto& around : aroundPieces(p.x, p.y)) {
                GameModel_ChessCell* cell = getCellInfo(around.first, around.second);
                if (cell == nullptr || !cell->canDoPieceAutoAction()) {
                    continue;
                }
                if (cell->m_item.isSpecialJewel()) {
                    // The search goes on after a special jewel, so the last one seen is the
                    // fallback.
                    fallback = cell;
                } else {
                    target = cell;
                    break;
                }
            }
            if (target != nullptr) {
                break;
            }
        }
        if (target == nullptr) {
            target = fallback;
        }
        int x = 0;
        int y = 0;
        // Turns the chosen cell back into a position for the update; the piece is changed only if
        // that succeeds.
        if (target != nullptr && getXYByInfo(x, y, target)) {
            target->m_item.m_nType = ITEM_SPREADER;
            target->m_item.m_nSpecial = SPECIAL_PLAIN;
            m_vAutoActionUpdates.push_back(s_update(x, y, UPDATE_PIECE));
        }
    }
    m_bSpreaderHit = false;
}

// Moves each locked cover to the first neighbour that can take it, and records the move from cell
// to cell. A cover without such a neighbour stays and is tried again as long as another one has
// moved.
void GameModel_Chessboard::doSkyAutoAction() {
    std::vector<t_chess_pos>& covers = m_vPosScratch;
    covers.clear();
    for (int x = 0; x < m_nCols; ++x) {
        for (int y = 0; y < m_nRows; ++y) {
            const GameModel_ChessCell& cell = cellAt(x, y);
            if (cell.m_sky.m_nType == SKY_COVER && cell.m_sky.isLock()) {
                covers.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y)});
            }
        }
    }
    // A cell left by one cover may take another in the next pass; each
    // cover moves at most once, so the passes end.
    bool moved = true;
    while (moved && !covers.empty()) {
        moved = false;
        // Runs backward because a moved cover is erased from the list: the entries still to come
        // lie before i and keep their index.
        for (size_t i = covers.size(); i-- > 0;) {
            const t_chess_pos from = covers[i];
            GameModel_ChessCell* source = getCellInfo(from.x, from.y);
            for (const auto& around : aroundPieces(from.x, from.y)) {
                GameModel_ChessCell* cell = getCellInfo(around.first, around.second);
                if (cell == nullptr || !cell->canDoPieceAutoAction()) {
                    continue;
                }
                cell->m_sky.m_nType = source->m_sky.m_nType;
                cell->m_sky.m_nLevel = source->m_sky.m_nLevel;
                cell->m_sky.m_nMax = source->m_sky.m_nMax;
                // Emptied only after type, level and maximum have been copied, so the cover exists
                // once.
                source->m_sky.m_nType = LAYER_NONE;
                GameModel_SkyMoveInfo move;
                move.m_nFromX = from.x;
                move.m_nFromY = from.y;
                move.m_nToX = static_cast<uint8_t>(around.first);
                move.m_nToY = static_cast<uint8_t>(around.second);
                move.m_nSkyType = SKY_COVER;
                m_vSkyMoves.push_back(move);
                // Off the list, the cover can't move a second time in this round.
                covers.erase(covers.begin() + static_cast<std::ptrdiff_t>(i));
                moved = true;
                break;
            }
        }
    }
}

// Each thrower without a locked sky puts one cover on the first neighbour that can take it. The
// cover starts at level 0, and the piece below it stays.
void GameModel_Chessboard::doItemAutoAction2() {
    for (int x = 0; x < m_nCols; ++x) {
        for (int y = 0; y < m_nRows; ++y) {
            const GameModel_ChessCell& thrower = cellAt(x, y);
            if (thrower.m_item.m_nType != ITEM_COVER_THROWER || thrower.m_sky.isLock()) {
                continue;
            }
            for (const auto& around : aroundPieces(x, y)) {
                GameModel_ChessCell* cell = getCellInfo(around.first, around.second);
                if (cell == nullptr || !cell->canDoPieceAutoAction()) {
                    continue;
                }
                cell->m_sky.m_nType = SKY_COVER;
                cell->m_sky.m_nLevel = 0;
                m_vAutoActionUpdates.push_back(s_update(around.first, around.second, UPDATE_SKY));
                break;
            }
        }
    }
}

// Tells which goals may grow: types from ITEM_BLOCK_TWO_HITS upward, except the two dream types. A
// goal for a plain colour keeps its target.
bool GameModel_Chessboard::shoudldItemGoalChangingAfterDrop(int type) {
    return type >= ITEM_BLOCK_TWO_HITS && type != ITEM_DREAM_REWARD && type != ITEM_DREAM_GOAL;
}

// Raises a target when the board holds more than the goal asks for. With target 10, 4 collected
// and 8 on the board, the sum of 12 becomes the target; with 5 on the board the sum is 9 and the
// target stays, as it is never lowered. The type of the first goal decides whether the goals are
// looked at.
void GameModel_Chessboard::checkGoalItemsChanged() {
    std::vector<GameModel_ItemGoal>& goals = m_goalInfo.m_vItemGoals;
    if (goals.empty() || !shoudldItemGoalChangingAfterDrop(goals.front().m_nType)) {
        return;
    }
    for (GameModel_ItemGoal& goal : goals) {
        // Cover and lock goals are counted in the sky layer, the others among the pieces. The
        // subtype plays no part in the count.
        const bool isSky = goal.m_nType == SKY_COVER || goal.m_nType == SKY_LOCK;
        int count = 0;
        for (const GameModel_ChessCell& cell : m_vCells) {
            const uint8_t type = isSky ? cell.m_sky.m_nType : cell.m_item.m_nType;
            if (type == goal.m_nType) {
                ++count;
            }
        }
        const int onBoardAndCollected = count + goal.m_nCollected;
        if (goal.m_nTarget < onBoardAndCollected) {
            goal.m_nTarget = static_cast<uint16_t>(onBoardAndCollected);
            // Made once: a post builds no string.
            static const std::string s_name(GameModel_Notifier::s_szGoalChange);
            static const std::string s_payload("");
            // Sent for each goal that grew, so one call may post several times.
            GameModel_Notifier::post(s_name, s_payload, true);
        }
    }
}

// Adds the pet bonus for a round that scored. During a pet trial it leaves at once, and the round
// score stays as it is.
void GameModel_Chessboard::doRoundFrameEndAction() {
    if (m_bPetTrial) {
        return;
    }
    if (m_nRoundScore != 0) {
        addPetAdditionScore();
    }
    // Cleared after the bonus, so that a second call without new score adds nothing.
    m_nRoundScore = 0;
}
