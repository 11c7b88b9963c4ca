#pragma once
// Boards for the tests, written as text grids, top row first, one token per
// cell separated by blanks:
//   .        hole                      B        birthplace
//   _        playable, no piece        ?        random placeholder (255)
//   N        item type N (1-6 colours, 7 colour piece, 8, 9, 12, ...)
// A token may end with a special kind letter (r row, c column, a area,
// d diagonal) and with layers: +k a locked cover (sky 11), +L a locked lock
// (sky 13), +g a ground tile (16) that takes one hit.
// Named grids live in fixtures/boards.txt under "[name]" headings.

#include <string>
#include <vector>

class GameModel_Chessboard;

namespace board_fixture {

// Rebuilds the board from the grid; false (with a test failure) when the
// grid is malformed.
bool load(GameModel_Chessboard& board, const std::string& grid);
// The grid of a named board in fixtures/boards.txt; empty when missing.
std::string named(const std::string& name);
// The board's pieces and layers in the grid form load() reads.
std::string render(const GameModel_Chessboard& board);

// The pet component holds one row for pet `id` (its battle-score bonus per
// level and its skill lists), the player owns the pet at `level` (none for
// level 0) and takes it into levels.
void usePet(int id, int level, const std::vector<int>& battleScores, const std::vector<std::vector<int>>& skills);
// No pet rows and no pets owned.
void clearPets();

// The game state every board test starts with (set before the first test
// too): the two boosters every board offers in the tool table, none owned,
// and a player without levels.
void useStartingGameState();

}  // namespace board_fixture
