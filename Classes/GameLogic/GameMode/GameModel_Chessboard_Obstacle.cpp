/*
 * Turns one round's removals into hits on the obstacles around them, then lets goal pieces out at
 * exit cells and finds buried targets whose ground is gone. updateObstacleStatus drives this: it
 * gathers hit sources from m_vRemoveRuns and m_vRemoveAlone, passes them to hitAroundPiece and
 * ends with checkTargetPieceCollected. Destroyed obstacles join m_vRemoveAlone, while survivors go
 * to m_vItemUpdates. The runs and single removals must be recorded beforehand, and the target
 * check has to come last because it reads the remove statuses that the hits set.
 */
#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <algorithm>

#include "Vesk/Vesk_DefaultEngine.h"

void GameModel_Chessboard::updateObstacleStatus() {
    // Sources are copied out before any hit is dealt, since hits append to m_vRemoveAlone. An
    // obstacle destroyed here therefore does not hit its own neighbours in the same call.
    std::vector<HitSource>& runCells = m_vRunHits;
    runCells.clear();
    for (const GameModel_PieceRemove& run : m_vRemoveRuns) {
        // The run's own cell comes first, then the rest of its row, then its column from the
        // highest y down. A run at (3, 2) spanning x 2 to 4 and y 2 to 4 gives (3,2), (2,2),
        // (4,2), (3,4), (3,3), each cell once.
        runCells.push_back({run.m_nX, run.m_nY, 0});
        if (run.m_nMinX != run.m_nMaxX) {
            for (int x = run.m_nMinX; x <= run.m_nMaxX; ++x) {
                if (x != run.m_nX) {
                    runCells.push_back({x, run.m_nY, 0});
                }
            }
        }
        if (run.m_nMinY != run.m_nMaxY) {
            for (int y = run.m_nMaxY; y >= run.m_nMinY; --y) {
                if (y != run.m_nY) {
                    runCells.push_back({run.m_nX, y, 0});
                }
            }
        }
    }

    // Single removals, last first: an obstacle (or anything a pet skill
    // removes) takes the removal as one direct hit and stays when it
    // survives; a jewel the board removed hits its neighbours.
    std::vector<HitSource>& singleCells = m_vSingleHits;
    singleCells.clear();
    for (size_t i = m_vRemoveAlone.size(); i-- > 0;) {
        // A copy, not a reference: the erase below destroys the entry, and its position and delay
        // are still needed afterwards.
        const GameModel_PieceRemove_alone record = m_vRemoveAlone[i];
        GameModel_ChessCell* cell = getCellInfo(record.m_nX, record.m_nY);
        if (cell == nullptr) {
            continue;
        }
        if (!cell->m_item.isJewelType() || record.m_nSource != REMOVED_BY_BOARD) {
            // doHitMe is reached only if the cell is not locked and was not hit this round;
            // otherwise the removal stays in the list as recorded.
            if (!cell->m_sky.isLock() && !cell->m_item.m_bHitThisRound && !cell->m_item.doHitMe()) {
                // The piece survived, so its removal is called off: the status returns to 0, the
                // record goes and an update takes its place. Walking from the back keeps the
                // remaining indexes valid after the erase.
                cell->m_item.m_nRemoveStatus = 0;
                m_vRemoveAlone.erase(m_vRemoveAlone.begin() + static_cast<std::ptrdiff_t>(i));
                addOrUpdateObstacleStatusInfo(record.m_nX, record.m_nY, record.m_nDelay);
            }
        } else {
            singleCells.push_back({record.m_nX, record.m_nY, record.m_nDelay});
        }
    }

    for (const HitSource& source : runCells) {
        hitAroundPiece(source.x, source.y, 0, false);
    }
    for (const HitSource& source : singleCells) {
        hitAroundPiece(source.x, source.y, source.delay, true);
    }

    // Scanned after the hits, so spreaders destroyed by a neighbour count as well as those removed
    // directly. One is enough.
    for (const GameModel_PieceRemove_alone& record : m_vRemoveAlone) {
        const GameModel_ChessCell* cell = getCellInfo(record.m_nX, record.m_nY);
        if (cell != nullptr && cell->m_item.m_nType == ITEM_SPREADER && !cell->m_sky.isLock()) {
            m_bSpreaderHit = true;
            break;
        }
    }
    checkTargetPieceCollected();
}

// Passes the removal of one cell on to its neighbours. `fromSingle` narrows the effect: a single
// removal leaves covers alone and reaches only items that also accept canHitBySuperRemove.
void GameModel_Chessboard::hitAroundPiece(int x, int y, int delay, bool fromSingle) {
    const GameModel_ChessCell* centre = getCellInfo(x, y);
    if (centre == nullptr || centre->m_sky.isLock()) {
        // A cell removed under a cover hits no neighbour.
        return;
    }
    for (const auto& pos : aroundPieces(x, y)) {
        const int nx = pos.first;
        const int ny = pos.second;
        GameModel_ChessCell* cell = getCellInfo(nx, ny);
        if (cell == nullptr) {
            continue;
        }
        if (!fromSingle && !cell->isEmpty() && cell->m_sky.m_nType == SKY_COVER) {
            // A run takes the cover off its neighbours.
            piece_remove_one(nx, ny, delay, REMOVED_BY_BOARD);
            // The cover uses up the hit; the piece under it takes none.
            continue;
        }
        GameModel_ChessCell_Item& item = cell->m_item;
        if (cell->m_sky.isLock() || cell->isEmpty() || item.isJewelType() || !item.canHitByArround()) {
            continue;
        }
        if (fromSingle && !item.canHitBySuperRemove()) {
            continue;
        }
        // Taken before the hit so that the last branch can tell a first hit from a repeated one; a
        // survivor already hit this round gets no second update.
        const bool wasHit = item.m_bHitThisRound;
        if (cell->doHitArround()) {
            // The status holds the delay plus 1, so that 0 can mean no removal. For a status of 6,
            // a hit with delay 2 is earlier (3 < 6) and the record's delay becomes 2.
            if (item.m_nRemoveStatus > 0) {
                const int known = findRemoveAlone(nx, ny);
                if (delay + 1 < item.m_nRemoveStatus && known >= 0) {
                    m_vRemoveAlone[static_cast<size_t>(known)].m_nDelay = delay;
                }
            } else {
                m_vRemoveAlone.push_back({static_cast<uint8_t>(nx), static_cast<uint8_t>(ny), delay, REMOVED_BY_BOARD});
                cell->onRemoveDidStart(delay + 1);
            }
        } else if (!wasHit) {
            addOrUpdateObstacleStatusInfo(nx, ny, delay);
        }
    }
}

// Keeps one piece update per cell with the earliest delay: 3 followed by 1 leaves 1. Updates of
// another kind on the same cell are not merged.
void GameModel_Chessboard::addOrUpdateObstacleStatusInfo(int x, int y, int delay) {
    for (GameModel_ItemUpdateInfo& update : m_vItemUpdates) {
        if (update.m_nX == x && update.m_nY == y && update.m_nKind == UPDATE_PIECE) {
            update.m_nValue = std::min(update.m_nValue, delay);
            return;
        }
    }
    GameModel_ItemUpdateInfo update;
    update.m_nX = static_cast<uint8_t>(x);
    update.m_nY = static_cast<uint8_t>(y);
    update.m_nKind = UPDATE_PIECE;
    update.m_nValue = delay;
    m_vItemUpdates.push_back(update);
}

std::vector<std::pair<int8_t, int8_t>> GameModel_Chessboard::getAroundPieceXY(int x, int y) const {
    const Neighbours around = aroundPieces(x, y);
    return std::vector<std::pair<int8_t, int8_t>>(around.begin(), around.end());
}

GameModel_Chessboard::Neighbours GameModel_Chessboard::aroundPieces(int x, int y) const {
    Neighbours around;
    // At most four neighbours, without diagonals; a corner cell has two. They are shuffled below,
    // so callers must not rely on their order.
    const int candidates[4][2] = {{x - 1, y}, {x, y + 1}, {x + 1, y}, {x, y - 1}};
    for (const auto& c : candidates) {
        if (isOnBoard(c[0], c[1])) {
            around.cells[around.count++] = {static_cast<int8_t>(c[0]), static_cast<int8_t>(c[1])};
        }
    }
    Vesk_DefaultEngine::shuffle(around.begin(), around.end());
    return around;
}

// Returns true only when a goal piece left through an exit cell; buried targets found here do not
// change the result.
bool GameModel_Chessboard::checkTargetPieceCollected() {
    bool collected = false;
    // Each exit cell lets one goal piece out over the level.
    for (size_t i = m_vSweetieTargetCells.size() / 2; i-- > 0;) {
        const int x = m_vSweetieTargetCells[2 * i];
        const int y = m_vSweetieTargetCells[2 * i + 1];
        GameModel_ChessCell* cell = getCellInfo(x, y);
        if (cell == nullptr || cell->m_item.m_nType != ITEM_COLLECTABLE || cell->m_sky.isLock()) {
            continue;
        }
        m_vRemoveAlone.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, REMOVED_BY_BOARD});
        cell->onRemoveDidStart(1);
        collected = true;
        const auto at = m_vSweetieTargetCells.begin() + static_cast<std::ptrdiff_t>(2 * i);
        // Removes the used exit's x and y together. The loop counts pairs downwards, so the pairs
        // still to be visited keep their places.
        m_vSweetieTargetCells.erase(at, at + 2);
    }

    // Holds only the targets found by this call.
    m_vUnderGroundFound.clear();
    for (size_t i = m_vUnderGround.size(); i-- > 0;) {
        const GameModel_UnderGroundInfo& target = m_vUnderGround[i];
        bool uncovered = true;
        int latest = 0;
        for (int x = target.m_nX; uncovered && x < target.m_nX + target.m_nWidth; ++x) {
            for (int y = target.m_nY; uncovered && y < target.m_nY + target.m_nHeight; ++y) {
                const GameModel_ChessCell* cell = getCellInfo(x, y);
                if (cell == nullptr) {
                    continue;  // no ground off the board
                }
                // A piece on its way out will still hit the ground below it, so the ground is
                // judged by the next level instead of the present one.
                if (!cell->m_sky.isLock() && cell->m_item.m_nRemoveStatus > 0 && cell->canHitGroundWhenItemRemoving()) {
                    uncovered = !cell->m_ground.isLockForStatus(cell->m_ground.m_nLevel + 1);
                    // The target waits for its slowest cell: statuses 3 and 6 are delays 2 and 5,
                    // so it appears after 5.
                    latest = std::max(latest, cell->m_item.m_nRemoveStatus - 1);
                } else {
                    uncovered = !cell->m_ground.isLock();
                }
            }
        }
        if (!uncovered) {
            continue;
        }
        // Copied before the erase, which would leave the reference `target` pointing at another
        // entry or past the end.
        GameModel_UnderGroundInfo found = target;
        found.m_nDelay = latest;
        m_vUnderGroundFound.push_back(found);
        m_vUnderGround.erase(m_vUnderGround.begin() + static_cast<std::ptrdiff_t>(i));
        if (!m_goalInfo.m_vItemGoals.empty() && m_goalInfo.m_vItemGoals[0].m_nType == ITEM_HIDDEN_TARGET) {
            ++m_goalInfo.m_vItemGoals[0].m_nCollected;
        }
    }
    return collected;
}
