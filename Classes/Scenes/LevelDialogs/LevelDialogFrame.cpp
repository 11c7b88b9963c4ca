/*
 * Reads a dialog's number by hand, so that overlong input is clamped instead of overflowing, and
 * gives the dialogs a read-only view of the running board.
 */
#include "Scenes/LevelDialogs/LevelDialogFrame.h"

#include <cctype>
#include <climits>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "base/Log.h"

int LevelDialogFrame::readSigned(const std::string& parameter) {
    size_t i = 0;
    while (i < parameter.size() && std::isspace(static_cast<unsigned char>(parameter[i])) != 0) {
        ++i;
    }
    bool negative = false;
    if (i < parameter.size() && (parameter[i] == '-' || parameter[i] == '+')) {
        negative = parameter[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < parameter.size() && std::isdigit(static_cast<unsigned char>(parameter[i])) != 0; ++i) {
        value = value * 10 + (parameter[i] - '0');
        // Capped at every digit, so no length of input can overflow the long long. The cap is one
        // above INT_MAX because "-2147483648" needs that magnitude to reach the lowest int; a
        // positive value at the cap is cut back to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

const GameModel_Chessboard* LevelDialogFrame::runningBoard(const char* viewName) {
    const GameModel_Chessboard* board = GameModel_Chessboard::csp_instance;
    if (board == nullptr) {
        ENG_LOG_WARN("%s: no level is running, the goal is empty", viewName);
    }
    return board;
}
