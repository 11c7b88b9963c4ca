// The board view's check of a tutorial step that narrows the board: while
// such a step waits for a swap into its cells, the open board must offer
// one that makes a run. A board the step was not written for (a level
// table of a resource update, a reshuffle) may offer none; the player could
// then neither swap, nor touch anything else, nor leave, so the step ends
// and the tutorial goes on with its next step.
//
// The question is asked once each time the board opens for the player
// under a step; it reads the model and draws nothing from its random
// sources.

#include <algorithm>

#include "GameData/GameData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_MatchGrid.h"
#include "GameLogic/GameMode/GameModel_PossibleMoves.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "Guide/GuideScene.h"
#include "base/Log.h"

namespace {

constexpr int kDirections[] = {DIR_UP, DIR_RIGHT, DIR_DOWN, DIR_LEFT};

int opposite(int dir) {
    switch (dir) {
    case DIR_UP:
        return DIR_DOWN;
    case DIR_DOWN:
        return DIR_UP;
    case DIR_LEFT:
        return DIR_RIGHT;
    case DIR_RIGHT:
        return DIR_LEFT;
    default:
        return DIR_NONE;
    }
}

// Two neighbours that combine when swapped whatever lies around them: a
// colour piece and a jewel, or two specials.
bool combines(const GameModel_MatchGrid& grid, int a, int b) {
    using Grid = GameModel_MatchGrid;
    const auto has = [&grid](int i, uint8_t flags) { return (grid.flags(i) & flags) == flags; };
    if (!has(a, Grid::FLAG_SWAPPABLE) || !has(b, Grid::FLAG_SWAPPABLE)) {
        return false;
    }
    const bool colourPiece = (has(a, Grid::FLAG_COLOUR_PIECE) && has(b, Grid::FLAG_JEWEL)) ||
                             (has(b, Grid::FLAG_COLOUR_PIECE) && has(a, Grid::FLAG_JEWEL));
    const bool specials = has(a, Grid::FLAG_SPECIAL) && has(b, Grid::FLAG_SPECIAL) &&
                          (has(a, Grid::FLAG_JEWEL) || has(b, Grid::FLAG_JEWEL));
    return colourPiece || specials;
}

}  // namespace

void GameWidget_Chessboard::updateGuideCheck() {
    GuideScene* guide = GuideScene::getInstance();
    const bool asks = m_bPlayerOp && m_nPropMode == 0 && guide != nullptr && GameData::getInstance()->m_bGuideRunning &&
                      guide->isWaitingForBoardSwap();
    if (!asks) {
        // Asked again once the board opens under a step next time.
        m_pGuideStepChecked = nullptr;
        return;
    }
    const Guide_Node* step = guide->getCurrentNode();
    if (step == m_pGuideStepChecked) {
        return;
    }
    m_pGuideStepChecked = step;
    if (isGuideStepStuck(*guide)) {
        ENG_LOG_WARN("guide %d step %d: no swap into its cells makes a run on this board; the step ends",
                     guide->getCurrentGuideId(), guide->getCurrentGuideStepIndex());
        GuideScene::changeStepGuide();
    }
}

bool GameWidget_Chessboard::isGuideStepStuck(GuideScene& guide) {
    GameModel_Chessboard* board = getModel();
    if (board == nullptr) {
        return false;
    }
    const int cols = board->getCols();
    const int rows = board->getRows();
    GameModel_MatchGrid grid;
    grid.build(board->m_vCells, cols, rows);
    GameModel_PossibleMoves moves;
    moves.search(grid);
    // A line move is its mover stepping in its direction; the same swap
    // started from the other cell goes the opposite way.
    const auto lineMove = [&moves](int x, int y, int dir, int tx, int ty) {
        const std::vector<GameModel_PossibleMoves::Move>& list = moves.moves();
        return std::any_of(list.begin(), list.end(), [&](const GameModel_PossibleMoves::Move& move) {
            if (move.length != 7) {
                return false;
            }
            return (move.bytes[0] == dir && move.bytes[1] == x && move.bytes[2] == y) ||
                   (move.bytes[0] == opposite(dir) && move.bytes[1] == tx && move.bytes[2] == ty);
        });
    };
    bool asked = false;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            if (!guide.letsTouchThrough(convertToWorldSpace(getItemPos(x, y)))) {
                continue;
            }
            for (const int dir : kDirections) {
                int tx = x;
                int ty = y;
                board->getMovetoXY(x, y, dir, tx, ty);
                if ((tx == x && ty == y) || !guide.canSwapPiece(x, y, tx, ty)) {
                    continue;
                }
                asked = true;
                if (board->canSwap(x, y, dir) &&
                    (combines(grid, grid.index(x, y), grid.index(tx, ty)) || lineMove(x, y, dir, tx, ty))) {
                    return false;
                }
            }
        }
    }
    // Cells that take no swap at all (a single cell) wait for something
    // else, such as a booster's target.
    return asked;
}
