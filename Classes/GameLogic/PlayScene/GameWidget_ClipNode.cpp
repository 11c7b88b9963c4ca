/*
 * Brackets a node's normal drawing with two render commands, so that the scissor is set just
 * before the node and its children are drawn and undone just after. The setters store a mode and a
 * world rectangle; nothing reaches the GL view until the commands queued by visit() run. The cell
 * versions first find the enclosing board and measure one of its tiles. onBeforeDraw() leaves
 * behind what onAfterDraw() needs to put the previous state back, so the two must run as a pair.
 */
#include "GameLogic/PlayScene/GameWidget_ClipNode.h"

#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/Renderer.h"

namespace {

eng::GLView* currentView() { return eng::Director::getInstance()->getOpenGLView(); }

}  // namespace

bool GameWidget_ClipNode::init() {
    if (!eng::Node::init()) {
        return false;
    }
    m_pBoard = nullptr;
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    return true;
}

void GameWidget_ClipNode::update(float /*dt*/) {}

// Children get the same value, not one scaled by their own, so their earlier opacity is lost. A
// child added later keeps its own until the next call.
void GameWidget_ClipNode::setOpacity(uint8_t opacity) {
    eng::Node::setOpacity(opacity);
    for (eng::Node* child : getChildren()) {
        child->setOpacity(opacity);
    }
}

void GameWidget_ClipNode::setClipIn(int x, int y) {
    GameWidget_Chessboard* board = getCurrentChessboard();
    if (board) {
        // The tile is measured once, here. If the board moves or is rescaled afterwards, the clip
        // has to be set again.
        setClipIn(Vesk_UI_Helper::getNodeToWorldBox(board->getItem(x, y, GameWidget_Chessboard::ORDER_GRID)));
    }
}

void GameWidget_ClipNode::setClipOut(int x, int y) {
    GameWidget_Chessboard* board = getCurrentChessboard();
    if (board) {
        setClipOut(Vesk_UI_Helper::getNodeToWorldBox(board->getItem(x, y, GameWidget_Chessboard::ORDER_GRID)));
    }
}

void GameWidget_ClipNode::setClipIn(const eng::Rect& worldRect) {
    m_nClipMode = CLIP_IN;
    m_rcClip = worldRect;
}

void GameWidget_ClipNode::setClipOut(const eng::Rect& worldRect) {
    m_nClipMode = CLIP_OUT;
    m_rcClip = worldRect;
}

// The rectangle is kept but no longer used; getClipRect() still returns it.
void GameWidget_ClipNode::setClipClose() { m_nClipMode = CLIP_OFF; }

GameWidget_Chessboard* GameWidget_ClipNode::getCurrentChessboard() {
    if (m_pBoard) {
        return m_pBoard;
    }
    // A search that finds no board is repeated on the next call, so asking before the node is
    // attached does no harm.
    for (eng::Node* node = getParent(); node; node = node->getParent()) {
        if (auto* board = dynamic_cast<GameWidget_Chessboard*>(node)) {
            m_pBoard = board;
            break;
        }
    }
    return m_pBoard;
}

void GameWidget_ClipNode::visit(eng::Renderer* renderer, const eng::Mat4& parentTransform, uint32_t parentFlags) {
    // Returning before either command is queued keeps the pair balanced.
    if (!isVisible()) {
        return;
    }
    // The commands run in the render pass of this frame, while the node is
    // still in the tree.
    m_beforeDrawCommand.init(getGlobalZOrder());
    m_beforeDrawCommand.func = [this] { onBeforeDraw(); };
    renderer->addCommand(m_beforeDrawCommand);
    // Children below zero, the node, then the rest, in the child list's
    // order (kept sorted by z-order and arrival).
    eng::Node::visit(renderer, parentTransform, parentFlags);
    m_afterDrawCommand.init(getGlobalZOrder());
    m_afterDrawCommand.func = [this] { onAfterDraw(); };
    renderer->addCommand(m_afterDrawCommand);
}

void GameWidget_ClipNode::onBeforeDraw() {
    if (m_nClipMode == CLIP_OFF) {
        return;
    }
    eng::GLView* view = currentView();
    if (!view) {
        return;
    }
    m_bScissorRestore = false;
    if (view->isScissorEnabled()) {
        m_bScissorRestore = true;
        m_rcSavedScissor = view->getScissorRect();
        // Nested clips draw only where both rectangles overlap: a clip that
        // misses the active one leaves an empty scissor.
        const eng::Rect overlap = m_rcClip.intersection(m_rcSavedScissor);
        // For example, a clip at x 100, 80 wide, inside an active scissor at x 140, 80 wide,
        // leaves x 140, 40 wide.
        view->setScissorInPoints(overlap.origin.x, overlap.origin.y, overlap.size.width, overlap.size.height);
    } else {
        view->enableScissor();
        view->setScissorInPoints(m_rcClip.origin.x, m_rcClip.origin.y, m_rcClip.size.width, m_rcClip.size.height);
    }
}

void GameWidget_ClipNode::onAfterDraw() {
    if (m_nClipMode == CLIP_OFF) {
        return;
    }
    eng::GLView* view = currentView();
    if (!view) {
        return;
    }
    // The scissor was already on before this node, so just its rectangle is put back; disabling it
    // would unclip the rest of the ancestor's drawing.
    if (m_bScissorRestore) {
        view->setScissorInPoints(m_rcSavedScissor.origin.x, m_rcSavedScissor.origin.y, m_rcSavedScissor.size.width,
                                 m_rcSavedScissor.size.height);
    } else {
        view->disableScissor();
    }
}
