// Touches on the board: a drag beyond 0.375 of a cell from the selected
// piece, or a tap on the neighbour of the selected cell, swaps the two
// pieces. The model performs the swap; a swap that makes no run goes there
// and back and gives input back after 0.4 s, any other starts the round
// playback. While a booster is chosen the same touches aim it (the free
// swap uses the selection and the drag, and swaps through the booster).

#include <cmath>

#include "GameData/GameData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameConfig_Play.h"
#include "GameLogic/PlayScene/GameConfig_PlayAssets.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "Guide/GuideScene.h"
#include "UI/GameAction_NodeSwitchZorder.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"
#include "core/CallFunc.h"
#include "core/CallFuncN.h"
#include "core/DelayTime.h"
#include "core/MoveBy.h"
#include "core/Sequence.h"
#include "core/Touch.h"

namespace {

// The direction code from (x, y) to a neighbour in its row or column; 0 for
// any other cell.
int neighbourDirection(int x, int y, int nx, int ny) {
    if (nx == x && ny == y + 1) {
        return DIR_UP;
    }
    if (nx == x && ny == y - 1) {
        return DIR_DOWN;
    }
    if (ny == y && nx == x + 1) {
        return DIR_RIGHT;
    }
    if (ny == y && nx == x - 1) {
        return DIR_LEFT;
    }
    return DIR_NONE;
}

}  // namespace

bool GameWidget_Chessboard::boardCellAt(const eng::Vec2& point, int& x, int& y) {
    if (!m_pModel) {
        return false;
    }
    const float width = static_cast<float>(m_nCellW * m_pModel->getCols());
    const float height = static_cast<float>(m_nCellH * m_pModel->getRows());
    if (point.x < 0.0f || point.x > width || point.y < 0.0f || point.y > height) {
        return false;
    }
    // The far edges count as on the board; they lie in no cell.
    getHitXY(x, y, point);
    return true;
}

bool GameWidget_Chessboard::doTouchDown(eng::Touch* touch, eng::Event* /*event*/) {
    ENG_LOG("board touch");
    // A released booster keeps its target until it is used.
    if (!isPlayerOperatingMode() || m_bPropPending) {
        return false;
    }
    int x = 0;
    int y = 0;
    if (!boardCellAt(convertTouchToNodeSpace(touch), x, y)) {
        if (m_nPropMode != 0) {
            finishPropOperating();
        }
        return false;
    }
    if (isAimingProp()) {
        aimPropAt(touch, x, y);
        return true;
    }
    const GameModel_ChessCell* cell = getCellInfo(x, y);
    if (!cell || !cell->canTouchOn(nullptr)) {
        return false;
    }
    if (m_bSelected) {
        m_bTouching = false;
        m_nSwapDir = DIR_NONE;
        if (x == m_nSelX && y == m_nSelY) {
            m_bSelected = false;
            m_nSelX = -1;
            m_nSelY = -1;
            disSelectItem();
            return true;
        }
        const int direction = neighbourDirection(m_nSelX, m_nSelY, x, y);
        if (direction != DIR_NONE) {
            // The first cell stays the source of the swap.
            m_nSwapDir = direction;
            m_bSelected = false;
            disSelectItem();
            swapSelected();
            return true;
        }
        m_nSelX = x;
        m_nSelY = y;
        m_bSelected = true;
        m_bTouching = true;
        selectItem(x, y);
        return true;
    }
    m_nSelX = x;
    m_nSelY = y;
    m_bSelected = true;
    if (m_bTouching) {
        // Another touch is tracked: this one only records its cell.
        return false;
    }
    m_bTouching = true;
    selectItem(x, y);
    return true;
}

void GameWidget_Chessboard::doTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    if (isAimingProp() && isPlayerOperatingMode()) {
        movePropAim(touch);
        return;
    }
    if (!m_bTouching) {
        return;
    }
    const eng::Vec2 d = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getStartLocation());
    ENG_LOG("touch move %f %f", static_cast<double>(d.x), static_cast<double>(d.y));
    const float threshold = static_cast<float>(m_nCellW) * GameConfig_Play::s_fLength_switchItem;
    if (std::sqrt(d.x * d.x + d.y * d.y) <= threshold) {
        return;
    }
    m_bSelected = false;
    m_bTouching = false;
    ENG_LOG("touch move pt{%f %f}", static_cast<double>(d.x), static_cast<double>(d.y));
    if (d.y > std::fabs(d.x)) {
        m_nSwapDir = DIR_UP;
    } else if (d.y < -std::fabs(d.x)) {
        m_nSwapDir = DIR_DOWN;
    } else if (d.x > std::fabs(d.y)) {
        m_nSwapDir = DIR_RIGHT;
    } else {
        m_nSwapDir = DIR_LEFT;
    }
    swapSelected();
}

void GameWidget_Chessboard::doTouchUp(eng::Touch* touch, eng::Event* /*event*/) {
    m_bTouching = false;
    if (isAimingProp() && isPlayerOperatingMode()) {
        releaseProp(touch);
    }
}

void GameWidget_Chessboard::doTouchCancelled(eng::Touch* /*touch*/, eng::Event* /*event*/) { m_bTouching = false; }

void GameWidget_Chessboard::swapSelected() {
    if (m_nPropMode == GameConfig_Play::s_nPropFreeSwap) {
        func_doPropOperating();
    } else {
        func_touchSwap_begin();
    }
}

void GameWidget_Chessboard::selectItem(int x, int y) {
    removeAllItemAni();
    setItemAni(x, y, ANI_SELECTED);
}

void GameWidget_Chessboard::disSelectItem() { removeAllItemAni(); }

void GameWidget_Chessboard::func_touchSwap_begin(eng::Node* /*node*/) {
    ENG_LOG("%s %ld", "func_touchSwap_begin", static_cast<long>(Vesk_Helper::time_getCurrentTime()));
    GameModel_Chessboard* board = getModel();
    if (m_nSwapDir == DIR_NONE || !board) {
        return;
    }
    ENG_LOG("touch move dir %d", m_nSwapDir);
    int tx = m_nSelX;
    int ty = m_nSelY;
    board->getMovetoXY(m_nSelX, m_nSelY, m_nSwapDir, tx, ty);
    // A running tutorial step allows swaps only onto its rectangles (no
    // overlay, no step to follow).
    GuideScene* guide = GuideScene::getInstance();
    if (GameData::getInstance()->m_bGuideRunning && guide && !guide->canSwapPiece(m_nSelX, m_nSelY, tx, ty)) {
        disSelectItem();
        return;
    }
    Vesk_App* app = Vesk_App::getInstance();
    app->effect_play(GameConfig_PlayAssets::s_szSwapSound, false);
    if ((tx == m_nSelX && ty == m_nSelY) || !board->canSwap(m_nSelX, m_nSelY, m_nSwapDir)) {
        return;
    }
    eng::Node* a = getItem(m_nSelX, m_nSelY, ORDER_PIECE);
    eng::Node* b = getItem(tx, ty, ORDER_PIECE);
    if (a && b) {
        setGameOperatingMode(false);
        removeAllItemAni();
        eng::MoveBy* move =
            eng::MoveBy::create(GameConfig_Play::s_fTime_switchItem, b->getPosition() - a->getPosition());
        eng::CallFuncN* done = eng::CallFuncN::create([this](eng::Node* node) { func_touchSwap_end(node); });
        m_swapResult = board->hasRemoveByMove(m_nSelX, m_nSelY, m_nSwapDir, false);
        a->setLocalZOrder(s_nRaisedPieceZ);
        if (m_swapResult.m_nCode == SWAP_NONE) {
            // There and back; the cells keep their pieces.
            a->runAction(
                eng::Sequence::create(move, eng::DelayTime::create(GameConfig_Play::s_fTime_switchItem_midWaitting),
                                      move->reverse(), GameAction_NodeSwitchZorder::create(ORDER_PIECE),
                                      eng::CallFunc::create([this]() { setGameOperatingMode(true); }), nullptr));
            b->runAction(eng::Sequence::create(
                move->reverse(), eng::DelayTime::create(GameConfig_Play::s_fTime_switchItem_midWaitting),
                eng::CallFunc::create(
                    []() { Vesk_App::getInstance()->effect_play(GameConfig_PlayAssets::s_szSwapSound, false); }),
                move->clone(), nullptr));
        } else {
            func_auto_op_begin(tx, ty, a, b, move->clone(), move->reverse(), done);
        }
    }
    app->postNotify(s_szStepChange, "", true);
    disSelectItem();
}

void GameWidget_Chessboard::func_auto_op_begin(int tx, int ty, eng::Node* a, eng::Node* b,
                                               eng::FiniteTimeAction* actionA, eng::FiniteTimeAction* actionB,
                                               eng::FiniteTimeAction* done) {
    GuideScene::hideGuideScene();
    // Later look-ups by cell find the pieces where the model has them now.
    setItemTag(m_nSelX, m_nSelY, b);
    setItemTag(tx, ty, a);
    a->runAction(
        eng::Sequence::create(actionA->clone(), GameAction_NodeSwitchZorder::create(ORDER_PIECE), done, nullptr));
    b->runAction(actionB);
}

void GameWidget_Chessboard::func_touchSwap_end(eng::Node* /*node*/) {
    ENG_LOG("%s %ld", "func_touchSwap_end", static_cast<long>(Vesk_Helper::time_getCurrentTime()));
    func_round_begin(nullptr);
}
