#pragma once
// What the level dialogs share besides the popup base: the reading of
// their parameter, the running board they read the goal from and their dim
// layer's alpha.

#include <string>

class GameModel_Chessboard;

class LevelDialogFrame {
public:
    LevelDialogFrame() = delete;

    // The dim layer of the level dialogs: black at this alpha.
    static constexpr int kDimOpacity = 130;

    // A parameter as a signed decimal number: leading white space skipped,
    // the reading stops at the first character that is not a digit; no
    // digits give 0, a number beyond the range of int its nearest end.
    static int readSigned(const std::string& parameter);

    // The board being played (GameModel_Chessboard::csp_instance); null, with
    // one log line naming the view, when no level runs (a view opened on its
    // own): the view then works on the empty goal.
    static const GameModel_Chessboard* runningBoard(const char* viewName);
};
