/*
 * Builds the node tree behind a board widget and keeps track of the nodes that stand on its cells.
 * The grid node is the widget's child and the item root is the grid node's child, so an effect run
 * on the grid node takes in the items too. An item is identified by its tag together with its
 * local z-order: cellTag gets the tag of a cell from the model, and the lookup, add, swap and
 * remove calls work with that tag. setModel has to come first, since without a model no cell has a
 * tag.
 */
#include "GameLogic/PlayScene/Abs_ChessGame_Widget_Chessboard.h"

#include "GameLogic/GameMode/Abs_ChessGame_model_Chessboard.h"
#include "core/CallFunc.h"
#include "core/EventDispatcher.h"
#include "UI/SwallowingTouch.h"
#include "core/Sequence.h"
#include "object/Color4B.h"
#include "object/Vector.h"
#include "render/NodeGrid.h"

// If either create call fails, its pointer stays null. The object is still constructed, so the
// methods below have to test the pointers before they use them.
Abs_ChessGame_Widget_Chessboard::Abs_ChessGame_Widget_Chessboard() {
    m_pGridNode = eng::NodeGrid::create();
    if (m_pGridNode) {
        addChild(m_pGridNode);
        m_pItemRoot = eng::Node::create();
        if (m_pItemRoot) {
            m_pGridNode->addChild(m_pItemRoot, 0);
        }
    }
}

Abs_ChessGame_Widget_Chessboard::~Abs_ChessGame_Widget_Chessboard() = default;

bool Abs_ChessGame_Widget_Chessboard::init() {
    // The layer itself is never seen.
    if (!eng::LayerColor::initWithColor(eng::Color4B(255, 192, 192, 0))) {
        return false;
    }
    // regTouchEvent is virtual and init runs after construction, so an override in a derived class
    // is the one called.
    regTouchEvent();
    // Has to be off for the centre anchor to count when the widget is positioned.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    return true;
}

// chessboard_init is called last, so an override finds the model, the cell size and the content
// size in place. A null model leaves the earlier sizes as they were. The cell size is stored in 16
// bits, so it must lie between 0 and 65535. With 9 columns of 78 the widget is 702 wide.
void Abs_ChessGame_Widget_Chessboard::setModel(Abs_ChessGame_model_Chessboard* model, int cellW, int cellH) {
    m_pModel = model;
    if (!model) {
        return;
    }
    m_nCellW = static_cast<uint16_t>(cellW);
    m_nCellH = static_cast<uint16_t>(cellH);
    setContentSize(
        eng::Size(static_cast<float>(model->getCols() * cellW), static_cast<float>(model->getRows() * cellH)));
    chessboard_init();
}

void Abs_ChessGame_Widget_Chessboard::chessboard_init() {}

void Abs_ChessGame_Widget_Chessboard::chessboard_reset() {}

bool Abs_ChessGame_Widget_Chessboard::doTouchDown(eng::Touch* /*touch*/, eng::Event* /*event*/) { return true; }
void Abs_ChessGame_Widget_Chessboard::doTouchMoved(eng::Touch* /*touch*/, eng::Event* /*event*/) {}
void Abs_ChessGame_Widget_Chessboard::doTouchUp(eng::Touch* /*touch*/, eng::Event* /*event*/) {}
void Abs_ChessGame_Widget_Chessboard::doTouchCancelled(eng::Touch* /*touch*/, eng::Event* /*event*/) {}

void Abs_ChessGame_Widget_Chessboard::regTouchEvent() { addSwallowingTouchListener(this); }

// The half cell is an integer division, so an odd size rounds down: column 2 gives 156 + 39 = 195
// with cells of 78, and 154 + 38 = 192 with cells of 77. There is no range check; column -1 gives
// -39, just outside the board.
eng::Vec2 Abs_ChessGame_Widget_Chessboard::getItemPos(int x, int y) const {
    const int w = m_nCellW;
    const int h = m_nCellH;
    return eng::Vec2(static_cast<float>(x * w + w / 2), static_cast<float>(y * h + h / 2));
}

// With cells of 78, x = 200 gives column 2. Truncation also turns x = -30 into column 0 rather
// than -1, and a point on the far edge gives an index equal to the column count.
void Abs_ChessGame_Widget_Chessboard::getHitXY(int& x, int& y, const eng::Vec2& point) {
    x = static_cast<int>(point.x / static_cast<float>(m_nCellW));
    y = static_cast<int>(point.y / static_cast<float>(m_nCellH));
}

// Callers read 0 as "no cell", so the model must not give that tag to a real cell. The range test
// comes first, so the model is asked only about cells it has.
int Abs_ChessGame_Widget_Chessboard::cellTag(int x, int y) const {
    if (!m_pModel || x < 0 || y < 0 || x >= m_pModel->getCols() || y >= m_pModel->getRows()) {
        return 0;
    }
    return m_pModel->getItemTag(x, y);
}

// Nodes of one cell share a tag across layers, so the order is needed to tell them apart. If two
// nodes match both values, the earlier child wins.
eng::Node* Abs_ChessGame_Widget_Chessboard::getChildByTagAndOrder(int tag, int order) {
    if (!m_pItemRoot) {
        return nullptr;
    }
    for (eng::Node* child : m_pItemRoot->getChildren()) {
        if (child->getTag() == tag && child->getLocalZOrder() == order) {
            return child;
        }
    }
    return nullptr;
}

eng::Node* Abs_ChessGame_Widget_Chessboard::getItem(int x, int y, int order) {
    const int tag = cellTag(x, y);
    return tag == 0 ? nullptr : getChildByTagAndOrder(tag, order);
}

eng::Node* Abs_ChessGame_Widget_Chessboard::getItem(const t_chess_pos& pos, int order) {
    return getItem(pos.x, pos.y, order);
}

eng::Node* Abs_ChessGame_Widget_Chessboard::addItem(int x, int y, eng::Node* node, int order) {
    return addItem(x, y, x, y, node, order);
}

eng::Node* Abs_ChessGame_Widget_Chessboard::addItem(const t_chess_pos& pos, eng::Node* node, int order) {
    return addItem(pos.x, pos.y, node, order);
}

// Position and tag may name different cells. On a board of 9 rows of 78, a node added at (3, 9)
// with the tag cell (3, 8) stands at y = 741, above the top edge at 702, yet getItem(3, 8) already
// finds it.
eng::Node* Abs_ChessGame_Widget_Chessboard::addItem(int x, int y, int tagX, int tagY, eng::Node* node, int order) {
    // The node may stand outside the board (a piece about to enter it); the
    // cell it answers to may not.
    const int tag = cellTag(tagX, tagY);
    if (node && m_pItemRoot && tag != 0) {
        node->setPosition(getItemPos(x, y));
        m_pItemRoot->addChild(node, order, tag);
    }
    return node;
}

eng::Node* Abs_ChessGame_Widget_Chessboard::addItem(const t_chess_pos& pos, const t_chess_pos& tagPos, eng::Node* node,
                                                    int order) {
    return addItem(pos.x, pos.y, tagPos.x, tagPos.y, node, order);
}

// Asks for no tag, so it needs neither a model nor a cell on the board. Nodes added this way share
// tag 1; to remove a single one, pass its pointer to removeItem.
eng::Node* Abs_ChessGame_Widget_Chessboard::addItemBG(int x, int y, eng::Node* node, int order) {
    if (node && m_pItemRoot) {
        node->setPosition(getItemPos(x, y));
        m_pItemRoot->addChild(node, order, 1);
    }
    return node;
}

// The position is in board coordinates, so the parent's origin should match the board's. For cell
// (2, 1) of size 78 the centre is (195, 117); corner 0 gives (156, 156) and corner 2 gives (234,
// 78).
eng::Node* Abs_ChessGame_Widget_Chessboard::addItemPattern_intersection(eng::Node* parent, int x, int y, int corner,
                                                                        eng::Node* node, int order) {
    if (!parent || !node) {
        return node;
    }
    const float halfW = static_cast<float>(m_nCellW / 2);
    const float halfH = static_cast<float>(m_nCellH / 2);
    eng::Vec2 offset(halfW, halfH);  // top right, also for unknown codes
    switch (corner) {
    case 0:
        offset = eng::Vec2(-halfW, halfH);
        break;
    case 2:
        offset = eng::Vec2(halfW, -halfH);
        break;
    case 3:
        offset = eng::Vec2(-halfW, -halfH);
        break;
    default:
        break;
    }
    node->setPosition(getItemPos(x, y) + offset);
    parent->addChild(node, order, 1);
    return node;
}

// A node that already carries this tag keeps it, and with equal orders the child order then
// decides which one is found.
void Abs_ChessGame_Widget_Chessboard::setItemTag(int x, int y, eng::Node* node) {
    const int tag = cellTag(x, y);
    if (node && tag != 0) {
        node->setTag(tag);
    }
}

// If one cell is empty, the other cell's node simply moves over by tag. If one cell is off the
// board, nothing changes, since it gives neither a node nor a tag.
void Abs_ChessGame_Widget_Chessboard::swapItem(int x1, int y1, int x2, int y2, int order) {
    // Both are found before either tag changes.
    eng::Node* first = getItem(x1, y1, order);
    eng::Node* second = getItem(x2, y2, order);
    setItemTag(x2, y2, first);
    setItemTag(x1, y1, second);
}

void Abs_ChessGame_Widget_Chessboard::swapItem(const t_chess_pos& pos1, const t_chess_pos& pos2, int order) {
    swapItem(pos1.x, pos1.y, pos2.x, pos2.y, order);
}

void Abs_ChessGame_Widget_Chessboard::removeChildByTagAndOrder(int tag, int order) {
    eng::Node* node = getChildByTagAndOrder(tag, order);
    if (node) {
        m_pItemRoot->removeChild(node, true);
    }
}

// The test for 0 keeps a cell off the board from removing a node whose own tag happens to be 0.
void Abs_ChessGame_Widget_Chessboard::removeItem(int x, int y, int order) {
    const int tag = cellTag(x, y);
    if (tag != 0) {
        removeChildByTagAndOrder(tag, order);
    }
}

// Two integers select this overload, so they are read as tag and order, not as a cell.
void Abs_ChessGame_Widget_Chessboard::removeItem(int tag, int order) { removeChildByTagAndOrder(tag, order); }

// The parent test limits removal to direct children of the item root; a node placed elsewhere is
// left alone.
void Abs_ChessGame_Widget_Chessboard::removeItem(eng::Node* node, int /*order*/) {
    if (node && m_pItemRoot && node->getParent() == m_pItemRoot) {
        m_pItemRoot->removeChild(node, true);
    }
}

void Abs_ChessGame_Widget_Chessboard::removeChildrenWhere(const std::function<bool(const eng::Node*)>& match) {
    if (!m_pItemRoot) {
        return;
    }
    // Collected first: removing changes the child list.
    eng::Vector<eng::Node*> matches;
    for (eng::Node* child : m_pItemRoot->getChildren()) {
        if (match(child)) {
            matches.pushBack(child);
        }
    }
    for (eng::Node* child : matches) {
        m_pItemRoot->removeChild(child, true);
    }
}

void Abs_ChessGame_Widget_Chessboard::removeAllChildByOrder(int order) {
    removeChildrenWhere([order](const eng::Node* node) { return node->getLocalZOrder() == order; });
}

void Abs_ChessGame_Widget_Chessboard::removeAllChildByTag(int tag) {
    removeChildrenWhere([tag](const eng::Node* node) { return node->getTag() == tag; });
}

void Abs_ChessGame_Widget_Chessboard::removeAllItem(int order) { removeAllChildByOrder(order); }

// The grid is dropped by the last step of the sequence, so stopping the action early leaves it
// set. The callback may hold a plain pointer because the sequence runs on that same node.
void Abs_ChessGame_Widget_Chessboard::runGrid3DAction(eng::FiniteTimeAction* action) {
    if (!action || !m_pGridNode) {
        return;
    }
    eng::NodeGrid* grid = m_pGridNode;
    m_pGridNode->runAction(
        eng::Sequence::create(action, eng::CallFunc::create([grid] { grid->setGrid(nullptr); }), nullptr));
}
