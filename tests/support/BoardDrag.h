#pragma once
// A finger on the board view: the screen point of a cell and the drags a
// player makes to swap. Every test and benchmark that plays swaps by touch
// goes through these, so a swap is put in the same way everywhere.

#include "object/Vec2.h"

class GameWidget_Chessboard;

namespace eng {
class InputInjector;
}  // namespace eng

namespace orbis::test {

// How far a swap's drag moves, in the board's points (under a cell).
constexpr float kSwapReach = 40.0f;

// The world point (design space) of the centre of cell (x, y), moved by
// (dx, dy) points in the board view's own space.
eng::Vec2 boardCellPoint(const GameWidget_Chessboard* board, int x, int y, float dx = 0.0f, float dy = 0.0f);

// A touch down on the centre of cell (x, y), moved by (dx, dy) board
// points, then lifted.
void dragFromCell(eng::InputInjector* input, const GameWidget_Chessboard* board, int x, int y, float dx, float dy);

// A player's swap of cell (x, y) toward a direction code (DIR_UP, DIR_RIGHT,
// DIR_DOWN or DIR_LEFT of the board model): a drag of kSwapReach that way.
void dragSwap(eng::InputInjector* input, const GameWidget_Chessboard* board, int x, int y, int dir);

}  // namespace orbis::test
