#pragma once
// What the level dialogs share besides their exit: the reading of their
// parameter, the running board they read the goal from, and the landscape
// rule that keeps a tall panel inside the screen.

#include <string>

namespace eng {
class Node;
}  // namespace eng

class GameModel_Chessboard;
class Shader;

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

    // A panel taller than `share` of `height` is scaled to fill exactly that
    // share; a smaller one keeps its scale. Nothing for a null panel or a
    // height of 0.
    static void fitHeight(eng::Node* content, float height, float share);

    // The panel at the centre of a view of width x height with the dim layer
    // over the whole view (a closing panel keeps its exit, any other has its
    // actions stopped); then, in a portrait area, the panel's scale 1.0,
    // otherwise fitHeight with `share`. The area is the engine's visible
    // area when `byVisibleArea`, else width x height.
    static void placePanel(eng::Node* view, eng::Node* content, Shader* dim, float width, float height, bool closing,
                           float share, bool byVisibleArea);
};
