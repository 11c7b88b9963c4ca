#include "GameLogic/GameMode/GameModel_Chessboard.h"

namespace {

GameModel_SwapResult s_result(int code, int x, int y, int param, int span = 0) {
    GameModel_SwapResult result;
    result.m_nCode = static_cast<uint8_t>(code);
    result.m_nX = x;
    result.m_nY = y;
    result.m_nParam = static_cast<uint8_t>(param);
    result.m_nSpanX = static_cast<uint8_t>(span);
    result.m_nSpanY = static_cast<uint8_t>(span);
    return result;
}

bool s_isLine(int special) { return special == 1 || special == 2; }

}  // namespace

// A is the cell the swap started from (it now holds the piece that was at
// B); B holds the piece the player moved.
GameModel_SwapResult GameModel_Chessboard::swapRemoveItem(int x1, int y1, int x2, int y2) {
    GameModel_SwapResult none;
    GameModel_ChessCell* a = getCellInfo(x1, y1);
    GameModel_ChessCell* b = getCellInfo(x2, y2);
    if (a == nullptr || b == nullptr || !a->m_item.isJewelType() || !b->m_item.isJewelType()) {
        return none;
    }
    const bool colourA = a->m_item.m_nType == GameModel_ChessCell_Item::TYPE_COLOR_PIECE;
    const bool colourB = b->m_item.m_nType == GameModel_ChessCell_Item::TYPE_COLOR_PIECE;
    const auto silentBoth = [&]() {
        piece_remove_one_silent(x1, y1, 0, 0);
        piece_remove_one_silent(x2, y2, 0, 0);
    };

    if (colourA && colourB) {
        piece_remove_one_silent(x2, y2, 0, 0);
        piece_remove_one_silent(x1, y1, 0, 0);
        piece_remove_AllChess(100);
        addAniInfo(createAniInfo(x2, y2, 5, 0));
        none.m_nCode = 13;
        return none;
    }
    if (colourA || colourB) {
        const int px = colourA ? x1 : x2;
        const int py = colourA ? y1 : y2;
        const int jx = colourA ? x2 : x1;
        const int jy = colourA ? y2 : y1;
        GameModel_ChessCell* piece = colourA ? a : b;
        const GameModel_ChessCell_Item& jewel = (colourA ? b : a)->m_item;
        const int colour = jewel.m_nType;
        const int special = jewel.m_nSpecial;
        if (special > 4) {
            // No combination with this kind of piece: the swap is judged by
            // its runs.
            return none;
        }
        piece->m_item.m_nColorTarget = static_cast<uint8_t>(colour);
        piece_remove_one_silent(px, py, 100, 0);
        if (special != 0) {
            const std::vector<int> specials = special == 3   ? std::vector<int>{3}
                                              : special == 4 ? std::vector<int>{4}
                                                             : std::vector<int>{1, 2};
            piece_removeAndReplace_allOfOneType(specials, jx, jy, 100);
            return s_result(15, px, py, colour);
        }
        piece_remove_allOfOneType(jx, jy, 100);
        return s_result(14, px, py, colour);
    }

    const int sA = a->m_item.m_nSpecial;
    const int sB = b->m_item.m_nSpecial;
    if (s_isLine(sA) && sA == sB) {
        // Two row (or two column) removers clear the row and the column of B.
        silentBoth();
        piece_remove_cross(x2, y2, 1, 1, 0);
        return s_result(6, x2, y2, 0, 1);
    }
    if (s_isLine(sA) && s_isLine(sB)) {
        if (sA == 1) {
            piece_remove_col(x2, y2, 0);
            piece_remove_row(x1, y1, 0);
        } else {
            piece_remove_row(x2, y2, 0);
            piece_remove_col(x1, y1, 0);
        }
        return s_result(6, x2, y2, 0, 1);
    }
    if ((sA == 3 && s_isLine(sB)) || (sB == 3 && s_isLine(sA))) {
        silentBoth();
        piece_remove_cross(x2, y2, 3, 3, 0);
        return s_result(6, x2, y2, 0, 3);
    }
    if (sA == 4 && sB == 4) {
        silentBoth();
        piece_remove_rhombus(x2, y2, 1, 0);
        return s_result(10, x2, y2, 1);
    }
    if (sA == 3 && sB == 3) {
        silentBoth();
        piece_remove_oneArea(x2, y2, 2, 0, 0);
        return s_result(11, x2, y2, 2);
    }
    if ((sB == 4 && s_isLine(sA)) || (sA == 4 && s_isLine(sB))) {
        // The diagonals from the diagonal piece's cell, then the line of the
        // other piece through that same cell.
        const bool atB = sB == 4;
        const int cx = atB ? x2 : x1;
        const int cy = atB ? y2 : y1;
        const int line = atB ? sA : sB;
        silentBoth();
        piece_remove_crossX(cx, cy, 0, 0);
        if (line == 1) {
            piece_remove_row(cx, cy, 0);
        } else {
            piece_remove_col(cx, cy, 0);
        }
        return s_result(line == 1 ? 8 : 9, cx, cy, 0);
    }
    if ((sA == 4 && sB == 3) || (sA == 3 && sB == 4)) {
        const int cx = sA == 4 ? x1 : x2;
        const int cy = sA == 4 ? y1 : y2;
        silentBoth();
        piece_remove_crossX(cx, cy, 0, 0);
        piece_remove_oneArea(cx, cy, 1, 0, 0);
        return s_result(12, cx, cy, 1);
    }
    return none;
}
