#pragma once
// Helpers of the round-rule tests: a recorder of the board's notifications
// and the removal marks of a board as a text grid.

#include <string>
#include <vector>

#include "GameLogic/GameMode/GameModel_Notifier.h"

class GameModel_Chessboard;

namespace round_support {

struct Posted {
    std::string name;
    std::string payload;
    bool immediate;
};

// Installed as the current notifier while it lives.
class NotifyRecorder : public GameModel_Notifier {
public:
    NotifyRecorder();
    ~NotifyRecorder() override;
    void postNotify(const std::string& name, const std::string& payload, bool immediate) override;
    // The posts of one name, in order.
    std::vector<Posted> named(const std::string& name) const;

    std::vector<Posted> posts;
};

// The delay code of every cell being removed (its status - 1), "." for the
// others; top row first, one blank between cells.
std::string codesOf(const GameModel_Chessboard& board);
// The grid with every run of blanks made one blank and blank lines dropped,
// so expected grids can be laid out freely.
std::string tidy(const std::string& grid);

}  // namespace round_support
