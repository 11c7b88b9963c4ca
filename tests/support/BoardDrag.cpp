/*
 * Turns board cells into world points and plays swaps as one-finger drags: down, a single move,
 * then up.
 */
#include "support/BoardDrag.h"

#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "core/InputInjector.h"

namespace orbis::test {

eng::Vec2 boardCellPoint(const GameWidget_Chessboard* board, int x, int y, float dx, float dy) {
    // The offset is added before the conversion, so it is measured in board points and follows the
    // board's own transform.
    return board->convertToWorldSpace(board->getItemPos(x, y) + eng::Vec2(dx, dy));
}

void dragFromCell(eng::InputInjector* input, const GameWidget_Chessboard* board, int x, int y, float dx, float dy) {
    const eng::Vec2 from = boardCellPoint(board, x, y);
    const eng::Vec2 to = boardCellPoint(board, x, y, dx, dy);
    input->injectTouchBegan(1, from.x, from.y);
    input->injectTouchMoved(1, to.x, to.y);
    input->injectTouchEnded(1, to.x, to.y);
}

void dragSwap(eng::InputInjector* input, const GameWidget_Chessboard* board, int x, int y, int dir) {
    // DIR_RIGHT gives (40, 0) and DIR_DOWN gives (0, -40). An unknown code gives (0, 0), so the
    // finger lifts where it went down.
    const float dx = dir == DIR_RIGHT ? kSwapReach : dir == DIR_LEFT ? -kSwapReach : 0.0f;
    const float dy = dir == DIR_UP ? kSwapReach : dir == DIR_DOWN ? -kSwapReach : 0.0f;
    dragFromCell(input, board, x, y, dx, dy);
}

}  // namespace orbis::test
