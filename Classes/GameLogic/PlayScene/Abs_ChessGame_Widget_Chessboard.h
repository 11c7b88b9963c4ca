#pragma once
// The abstract base of the board view. It knows nothing of the rules or of
// what is drawn: it gives the board its geometry (cell to point and point
// to cell), keeps every node that belongs to a cell in one item root where
// the node is found by its cell tag and layer order, registers the board's
// touch handling, and runs grid effects over the whole board.
//
// Coordinates are in the widget's node space: the origin is the board's
// bottom-left corner, column 0 on the left and row 0 at the bottom. The
// widget's anchor is its centre, so the position a screen gives it is the
// centre of the board.
//
// Cell operations take their tags from the model: without a model, or for
// a cell outside the board, they find nothing and add nothing.

#include <cstdint>
#include <functional>

#include "GameLogic/GameMode/t_chess_pos.h"
#include "core/LayerColor.h"
#include "object/Vec2.h"

class Abs_ChessGame_model_Chessboard;

namespace eng {
class Action;
class Event;
class FiniteTimeAction;
class NodeGrid;
class Touch;
}  // namespace eng

class Abs_ChessGame_Widget_Chessboard : public eng::LayerColor {
public:
    // Layer orders of the item nodes, drawn from low to high.
    enum : int {
        ORDER_GRID = 1,  // the outline container and the grid tiles
        ORDER_UNDER_GROUND = 2,
        ORDER_GROUND = 3,
        ORDER_SWEETIE_TARGET = 4,
        ORDER_PIECE = 6,
        ORDER_SKY = 8,
        ORDER_PORTAL = 9,
        ORDER_SWEETIE_ENTRY = 10,
        ORDER_REMOVE_FX = 99,
    };

    bool init() override;

    // Stores the model (a null model too, which ends the call); with a model
    // takes the cell size, sizes the widget to the board and builds it.
    virtual void setModel(Abs_ChessGame_model_Chessboard* model, int cellW, int cellH);
    virtual void chessboard_init();
    virtual void chessboard_reset();

    // Touch handlers; the default claims every touch and ignores the rest.
    virtual bool doTouchDown(eng::Touch* touch, eng::Event* event);
    virtual void doTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void doTouchUp(eng::Touch* touch, eng::Event* event);
    virtual void doTouchCancelled(eng::Touch* touch, eng::Event* event);

    virtual eng::Node* getItem(int x, int y, int order);
    virtual eng::Node* getItem(const t_chess_pos& pos, int order);

    // One swallowing one-by-one touch listener with the widget's scene-graph
    // priority, calling the four handlers.
    virtual void regTouchEvent();

    // The cell under a point: divided as floats, truncated toward zero; no
    // range check.
    virtual void getHitXY(int& x, int& y, const eng::Vec2& point);

    // The first child of the item root with this tag and local z-order.
    virtual eng::Node* getChildByTagAndOrder(int tag, int order);
    virtual void removeChildByTagAndOrder(int tag, int order);
    virtual void removeAllChildByOrder(int order);
    virtual void removeAllChildByTag(int tag);
    // Gives the node the tag of (x, y): a piece that changed cell.
    virtual void setItemTag(int x, int y, eng::Node* node);

    // Places the node on the centre of (x, y) and adds it to the item root
    // in `order`, tagged for (x, y) or for (tagX, tagY). Returns the node,
    // also when nothing was added.
    virtual eng::Node* addItem(int x, int y, eng::Node* node, int order);
    virtual eng::Node* addItem(const t_chess_pos& pos, eng::Node* node, int order);
    virtual eng::Node* addItem(int x, int y, int tagX, int tagY, eng::Node* node, int order);
    virtual eng::Node* addItem(const t_chess_pos& pos, const t_chess_pos& tagPos, eng::Node* node, int order);
    // The same with the fixed tag 1 (not a cell tag).
    virtual eng::Node* addItemBG(int x, int y, eng::Node* node, int order);
    // Places `node` on a corner of cell (x, y) (0 top left, 1 top right, 2
    // bottom right, 3 bottom left, any other code top right) and adds it to
    // `parent` with tag 1.
    virtual eng::Node* addItemPattern_intersection(eng::Node* parent, int x, int y, int corner, eng::Node* node,
                                                   int order);

    // Removals are from the item root with clean-up.
    virtual void removeItem(int x, int y, int order);
    virtual void removeItem(int tag, int order);
    virtual void removeItem(eng::Node* node, int order);
    virtual void removeAllItem(int order);

    // Exchanges the tags of the two cells' nodes in `order`; positions stay.
    virtual void swapItem(int x1, int y1, int x2, int y2, int order);
    virtual void swapItem(const t_chess_pos& pos1, const t_chess_pos& pos2, int order);

    // The grid node runs the action, then drops its grid.
    virtual void runGrid3DAction(eng::FiniteTimeAction* action);

    // The centre of cell (x, y), computed in integers.
    eng::Vec2 getItemPos(int x, int y) const;

    Abs_ChessGame_model_Chessboard* getChessModel() const { return m_pModel; }
    eng::Node* getItemRoot() const { return m_pItemRoot; }
    eng::NodeGrid* getGridNode() const { return m_pGridNode; }
    int getCellW() const { return m_nCellW; }
    int getCellH() const { return m_nCellH; }

protected:
    Abs_ChessGame_Widget_Chessboard();
    ~Abs_ChessGame_Widget_Chessboard() override;

    // The tag of a cell on the board; 0 (no cell) without a model or off
    // the board.
    int cellTag(int x, int y) const;
    // Removes (with clean-up) every child of the item root that matches.
    void removeChildrenWhere(const std::function<bool(const eng::Node*)>& match);

    eng::NodeGrid* m_pGridNode = nullptr;                // owned by the node tree
    eng::Node* m_pItemRoot = nullptr;                    // owned by the node tree
    Abs_ChessGame_model_Chessboard* m_pModel = nullptr;  // not owned
    uint16_t m_nCellW = 16;
    uint16_t m_nCellH = 16;
};
