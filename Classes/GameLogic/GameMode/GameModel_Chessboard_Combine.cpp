/*
 * Turns a swap of two jewel pieces into their combined removal. The pair is tested from the most
 * specific case down: two colour pieces, one colour piece, then the pairs of special pieces. The
 * first case that matches starts its removals on the board at once and returns a result with the
 * swap code, the centre and the extent of the effect. A pair without a combination leaves the
 * board as it was and returns the default result.
 */
#include "GameLogic/GameMode/GameModel_Chessboard.h"

namespace {

// The one span fills both m_nSpanX and m_nSpanY. Span and param are narrowed to a byte, so they
// must stay within 0 to 255.
GameModel_SwapResult s_result(GameModel_SwapCode code, int x, int y, int param, int span = 0) {
    GameModel_SwapResult result;
    result.m_nCode = code;
    result.m_nX = x;
    result.m_nY = y;
    result.m_nParam = static_cast<uint8_t>(param);
    result.m_nSpanX = static_cast<uint8_t>(span);
    result.m_nSpanY = static_cast<uint8_t>(span);
    return result;
}

bool s_isLine(int special) { return special == SPECIAL_ROW || special == SPECIAL_COLUMN; }

}  // namespace

// A is the cell the swap started from (it now holds the piece that was at
// B); B holds the piece the player moved.
GameModel_SwapResult GameModel_Chessboard::swapRemoveItem(int x1, int y1, int x2, int y2) {
    // Keeps its default values on each path without a combination; only the branch for two colour
    // pieces writes a code into it.
    GameModel_SwapResult none;
    GameModel_ChessCell* a = getCellInfo(x1, y1);
    GameModel_ChessCell* b = getCellInfo(x2, y2);
    if (a == nullptr || b == nullptr || !a->m_item.isJewelType() || !b->m_item.isJewelType()) {
        return none;
    }
    const bool colourA = a->m_item.m_nType == ITEM_COLOUR_PIECE;
    const bool colourB = b->m_item.m_nType == ITEM_COLOUR_PIECE;
    // Takes both swapped pieces off before the combined removal starts. It is called after sA and
    // sB have been copied, so the branches can still tell which piece was which.
    const auto silentBoth = [&]() {
        piece_remove_one_silent(x1, y1, 0, REMOVED_BY_BOARD);
        piece_remove_one_silent(x2, y2, 0, REMOVED_BY_BOARD);
    };

    if (colourA && colourB) {
        piece_remove_one_silent(x2, y2, 0, REMOVED_BY_BOARD);
        piece_remove_one_silent(x1, y1, 0, REMOVED_BY_BOARD);
        piece_remove_AllChess(DELAY_COLOUR_PIECE);
        addAniInfo(createAniInfo(x2, y2, EFFECT_WHOLE_BOARD, 0));
        none.m_nCode = SWAP_TWO_COLOUR_PIECES;
        return none;
    }
    // Exactly one of the two is a colour piece here: (px, py) is its cell and (jx, jy) the cell of
    // the other piece, whichever way the player moved.
    if (colourA || colourB) {
        const int px = colourA ? x1 : x2;
        const int py = colourA ? y1 : y2;
        const int jx = colourA ? x2 : x1;
        const int jy = colourA ? y2 : y1;
        GameModel_ChessCell* piece = colourA ? a : b;
        const GameModel_ChessCell_Item& jewel = (colourA ? b : a)->m_item;
        // Copied because jewel is a reference into the board, and the removals below may change
        // that cell before the values are used.
        const int colour = jewel.m_nType;
        const int special = jewel.m_nSpecial;
        if (special > SPECIAL_DIAGONAL) {
            // No combination with this kind of piece: the swap is judged by
            // its runs.
            return none;
        }
        // The colour has to be stored in the piece before the removal, which takes the piece off
        // the board.
        piece->m_item.m_nColorTarget = static_cast<uint8_t>(colour);
        piece_remove_one_silent(px, py, DELAY_COLOUR_PIECE, REMOVED_BY_BOARD);
        if (special != SPECIAL_PLAIN) {
            // A line remover turns the others into row and column removers in
            // turn; an area or diagonal piece into its own kind.
            static const std::vector<int> s_lines = {SPECIAL_ROW, SPECIAL_COLUMN};
            static const std::vector<int> s_areas = {SPECIAL_AREA};
            static const std::vector<int> s_diagonals = {SPECIAL_DIAGONAL};
            const std::vector<int>& specials = special == SPECIAL_AREA       ? s_areas
                                               : special == SPECIAL_DIAGONAL ? s_diagonals
                                                                             : s_lines;
            piece_removeAndReplace_allOfOneType(specials, jx, jy, DELAY_COLOUR_PIECE);
            return s_result(SWAP_COLOUR_SPECIAL, px, py, colour);
        }
        piece_remove_allOfOneType(jx, jy, DELAY_COLOUR_PIECE);
        return s_result(SWAP_COLOUR_PLAIN, px, py, colour);
    }

    const int sA = a->m_item.m_nSpecial;
    const int sB = b->m_item.m_nSpecial;
    if (s_isLine(sA) && sA == sB) {
        // Two row (or two column) removers clear the row and the column of B.
        silentBoth();
        piece_remove_cross(x2, y2, 1, 1, 0);
        return s_result(SWAP_LINE_BANDS, x2, y2, 0, 1);
    }
    // One row and one column remover: each clears its own line through its own cell. With the row
    // remover at A (3,4) and the column remover at B (3,5), column 3 and row 4 go. Both pieces lie
    // on these lines, so silentBoth is not called.
    if (s_isLine(sA) && s_isLine(sB)) {
        if (sA == SPECIAL_ROW) {
            piece_remove_col(x2, y2, 0);
            piece_remove_row(x1, y1, 0);
        } else {
            piece_remove_row(x2, y2, 0);
            piece_remove_col(x1, y1, 0);
        }
        return s_result(SWAP_LINE_BANDS, x2, y2, 0, 1);
    }
    // Either order of the pieces gives the same cross centred on B, and the result repeats its 3
    // as the span.
    if ((sA == SPECIAL_AREA && s_isLine(sB)) || (sB == SPECIAL_AREA && s_isLine(sA))) {
        silentBoth();
        piece_remove_cross(x2, y2, 3, 3, 0);
        return s_result(SWAP_LINE_BANDS, x2, y2, 0, 3);
    }
    if (sA == SPECIAL_DIAGONAL && sB == SPECIAL_DIAGONAL) {
        silentBoth();
        piece_remove_rhombus(x2, y2, 1, 0);
        return s_result(SWAP_TWO_DIAGONALS, x2, y2, 1);
    }
    if (sA == SPECIAL_AREA && sB == SPECIAL_AREA) {
        silentBoth();
        piece_remove_oneArea(x2, y2, 2, 0, REMOVED_BY_BOARD);
        return s_result(SWAP_TWO_AREAS, x2, y2, 2);
    }
    if ((sB == SPECIAL_DIAGONAL && s_isLine(sA)) || (sA == SPECIAL_DIAGONAL && s_isLine(sB))) {
        // The diagonals from the diagonal piece's cell, then the line of the
        // other piece through that same cell.
        const bool atB = sB == SPECIAL_DIAGONAL;
        // The centre follows the diagonal piece, not the move: with a diagonal piece at A (3,4)
        // and a row remover at B (4,4), atB is false, so the centre is (3,4) and line is
        // SPECIAL_ROW.
        const int cx = atB ? x2 : x1;
        const int cy = atB ? y2 : y1;
        const int line = atB ? sA : sB;
        silentBoth();
        piece_remove_crossX(cx, cy, 0, 0);
        if (line == SPECIAL_ROW) {
            piece_remove_row(cx, cy, 0);
        } else {
            piece_remove_col(cx, cy, 0);
        }
        return s_result(line == SPECIAL_ROW ? SWAP_DIAGONALS_ROW : SWAP_DIAGONALS_COLUMN, cx, cy, 0);
    }
    if ((sA == SPECIAL_DIAGONAL && sB == SPECIAL_AREA) || (sA == SPECIAL_AREA && sB == SPECIAL_DIAGONAL)) {
        const int cx = sA == SPECIAL_DIAGONAL ? x1 : x2;
        const int cy = sA == SPECIAL_DIAGONAL ? y1 : y2;
        silentBoth();
        piece_remove_crossX(cx, cy, 0, 0);
        piece_remove_oneArea(cx, cy, 1, 0, REMOVED_BY_BOARD);
        return s_result(SWAP_DIAGONALS_AREA, cx, cy, 1);
    }
    // Reached when a plain piece or a special without a rule above is involved; nothing has been
    // removed by then.
    return none;
}
