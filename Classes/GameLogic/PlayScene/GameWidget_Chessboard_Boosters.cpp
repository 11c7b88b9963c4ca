// Boosters on the board. The booster bar chooses one by its tool id; an
// aiming booster (1 takes one cell, 2 the 3 x 3 area around it) follows the
// finger with its aim armature, highlights what it will hit and, released
// on a cell that takes it, locks input and is used 0.7 s later; the free
// swap (4) exchanges the selected piece with a neighbour without counting
// a move. Either way the round playback runs as after a player's swap.
// The booster bar hears "notify_chessboard_prop_select_ani" with the
// chosen id, and "0" when booster mode ends.

#include <algorithm>
#include <cstdint>
#include <string>

#include "GameData/GameData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameConfig_Play.h"
#include "GameLogic/PlayScene/GameConfig_PlayAssets.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "Guide/GuideScene.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"
#include "core/CallFunc.h"
#include "core/DelayTime.h"
#include "core/MoveBy.h"
#include "core/RemoveSelf.h"
#include "core/Sequence.h"
#include "core/Touch.h"
#include "object/RefPtr.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/Bone.h"
#include "render/ParticleSystemQuad.h"

namespace {

// The use follows the release after this long, while the aim plays.
constexpr float kPropUseDelay = 0.7f;
// The area aim's particles keep going this long after the aim is gone.
constexpr float kAimFxLinger = 1.0f;

}  // namespace

bool GameWidget_Chessboard::isAimingProp() const {
    return m_nPropMode > 0 && m_nPropMode != GameConfig_Play::s_nPropFreeSwap;
}

GameModel_ChessCell* GameWidget_Chessboard::propTargetCell() const {
    if (m_nSelX < 0 || m_nSelY < 0) {
        return nullptr;
    }
    GameModel_ChessCell* cell = getCellInfo(m_nSelX, m_nSelY);
    return cell && cell->canBeSelectedByProp() ? cell : nullptr;
}

void GameWidget_Chessboard::fun_game_choose_prop(const std::string& payload) {
    const int id = Vesk_Helper::string_atoi(payload, 0);
    if (id == 0) {
        return;
    }
    // The bar disables itself when the board locks, but its post comes a
    // tick later: a choice that arrives while the board is locked or a
    // released booster waits for its use must not take that use's target.
    if (m_bPropPending || !isPlayerOperatingMode()) {
        ENG_LOG_WARN("booster choice %d ignored: the board is locked", id);
        return;
    }
    // The chosen booster is kept in a signed byte.
    if (id > INT8_MAX) {
        ENG_LOG_WARN("booster %d refused: no board booster has an id above %d", id, INT8_MAX);
        return;
    }
    if (id < 0 || id == m_nPropMode) {
        finishPropOperating();
        return;
    }
    if (m_nPropMode != 0) {
        finishPropOperating();
    }
    m_nPropMode = static_cast<int8_t>(id);
    m_nSelX = -1;
    m_nSelY = -1;
    disSelectItem();
    Vesk_App::getInstance()->postNotify(s_szPropSelectAni, std::to_string(id), true);
}

void GameWidget_Chessboard::selectPropItem(int x, int y) {
    if (x == m_nSelX && y == m_nSelY) {
        return;
    }
    removeAllItemAni();
    m_nSelX = x;
    m_nSelY = y;
    if (x < 0 || y < 0 || !getItem(x, y, ORDER_PIECE) || !propTargetCell()) {
        return;
    }
    if (m_nPropMode == GameConfig_Play::s_nPropRemoveOne) {
        setItemAni(x, y, ANI_SELECTED);
    } else if (m_nPropMode == GameConfig_Play::s_nPropRemoveArea) {
        // The square is cut at the board's edges; the neighbours are lit
        // whatever they hold.
        const int cols = m_pModel->getCols();
        const int rows = m_pModel->getRows();
        for (int i = std::max(x - 1, 0); i <= std::min(x + 1, cols - 1); ++i) {
            for (int j = std::max(y - 1, 0); j <= std::min(y + 1, rows - 1); ++j) {
                setItemAni(i, j, ANI_SELECTED);
            }
        }
    }
}

void GameWidget_Chessboard::aimPropAt(eng::Touch* touch, int x, int y) {
    selectPropItem(x, y);
    dropPropAim();
    m_pPropAimAni = eng::Armature::create(GameConfig_PlayAssets::propAimArmature(m_nPropMode));
    if (!m_pPropAimAni) {
        return;
    }
    if (m_nPropMode == GameConfig_Play::s_nPropRemoveArea) {
        eng::RefPtr<eng::ParticleSystemQuad> fx(
            eng::ParticleSystemQuad::create(GameConfig_PlayAssets::s_szAreaAimParticles));
        if (fx) {
            fx->setPositionType(eng::ParticleSystemQuad::PositionType::RELATIVE);
            fx->setPosition(eng::Vec2::ZERO);
            fx->stopSystem();
            fx->setVisible(false);
            // Drawn above the aim, which stays at its default z-order 0.
            addChild(fx.get(), m_pPropAimAni->getLocalZOrder() + 1);
            m_pPropAimFx = fx.get();
        }
        eng::ArmatureAnimation* animation = m_pPropAimAni->getAnimation();
        // A frame event shows the particles where its bone stands.
        animation->setFrameEventCallFunc([this, fx](eng::Bone* bone, const std::string&, int, int) {
            if (!fx) {
                return;
            }
            if (!fx->isVisible()) {
                fx->setVisible(true);
                fx->resetSystem();
            }
            if (bone && bone->getArmature()) {
                const eng::AffineTransform pose = bone->getNodeToArmatureTransform();
                const eng::Vec2 world = bone->getArmature()->convertToWorldSpace(eng::Vec2(pose.tx, pose.ty));
                fx->setPosition(convertToNodeSpace(world));
            }
        });
        animation->setMovementEventCallFunc(
            [this, fx](eng::Armature* armature, eng::MovementEventType type, const std::string&) {
                if (type != eng::MovementEventType::COMPLETE) {
                    return;
                }
                if (armature == m_pPropAimAni) {
                    m_pPropAimAni = nullptr;
                }
                armature->removeFromParent();
                if (fx) {
                    if (fx.get() == m_pPropAimFx) {
                        m_pPropAimFx = nullptr;
                    }
                    fx->stopSystem();
                    fx->runAction(eng::Sequence::create(eng::DelayTime::create(kAimFxLinger), eng::RemoveSelf::create(),
                                                        nullptr));
                }
            });
    }
    m_pPropAimAni->setPosition(convertTouchToNodeSpace(touch));
    addChild(m_pPropAimAni);
}

void GameWidget_Chessboard::movePropAim(eng::Touch* touch) {
    const eng::Vec2 point = convertTouchToNodeSpace(touch);
    int x = -1;
    int y = -1;
    if (!boardCellAt(point, x, y)) {
        x = -1;
        y = -1;
    }
    selectPropItem(x, y);
    if (m_pPropAimAni) {
        m_pPropAimAni->setPosition(point);
    }
}

void GameWidget_Chessboard::releaseProp(eng::Touch* touch) {
    movePropAim(touch);
    GuideScene::hideGuideScene();
    if (m_pPropAimAni && propTargetCell()) {
        setGameOperatingMode(false);
        m_pPropAimAni->getAnimation()->playWithIndex(0);
        m_bPropPending = true;
        const int8_t tool = m_nPropMode;
        const int32_t x = m_nSelX;
        const int32_t y = m_nSelY;
        // On the board view, not on the aim: the aim is detached when its
        // animation completes, which may come first.
        runAction(eng::Sequence::create(eng::DelayTime::create(kPropUseDelay),
                                        eng::CallFunc::create([this, tool, x, y]() { usePendingProp(tool, x, y); }),
                                        nullptr));
        return;
    }
    // No valid target: only booster mode ends.
    func_doPropOperating();
    dropPropAim();
}

void GameWidget_Chessboard::dropPropAim() {
    if (m_pPropAimAni) {
        m_pPropAimAni->stopAllActions();
        m_pPropAimAni->removeFromParent();
        m_pPropAimAni = nullptr;
    }
    // Particles that were never shown have nothing left to do.
    if (m_pPropAimFx && !m_pPropAimFx->isVisible()) {
        m_pPropAimFx->removeFromParent();
    }
    m_pPropAimFx = nullptr;
}

void GameWidget_Chessboard::usePendingProp(int8_t tool, int32_t x, int32_t y) {
    m_bPropPending = false;
    m_nPropMode = tool;
    m_nSelX = x;
    m_nSelY = y;
    // Input comes back here unless the use started a round, whose end
    // gives it back.
    if (!applyProp()) {
        setGameOperatingMode(true);
    }
}

void GameWidget_Chessboard::func_doPropOperating() { applyProp(); }

bool GameWidget_Chessboard::applyProp() {
    bool round = false;
    GameModel_Chessboard* board = getModel();
    if (board && propTargetCell()) {
        const int x = m_nSelX;
        const int y = m_nSelY;
        Vesk_App* app = Vesk_App::getInstance();
        if (m_nPropMode == GameConfig_Play::s_nPropFreeSwap) {
            freePropSwap(*board, x, y);
        } else {
            GameData::getInstance()->useTool(m_nPropMode);
            board->clearPlayerStepInfo();
            if (m_nPropMode == GameConfig_Play::s_nPropRemoveOne) {
                app->effect_play(GameConfig_PlayAssets::s_szRemoveOneSound, false);
                board->piece_remove_one(x, y, 0, 0);
                playerActiveRemovePiece();
                round = true;
            } else if (m_nPropMode == GameConfig_Play::s_nPropRemoveArea) {
                app->effect_play(GameConfig_PlayAssets::s_szRemoveAreaSound, false);
                board->piece_remove_oneArea(x, y, 1, 0, 0);
                playerActiveRemovePiece();
                round = true;
            }
        }
    }
    finishPropOperating();
    return round;
}

void GameWidget_Chessboard::freePropSwap(GameModel_Chessboard& board, int x, int y) {
    int tx = x;
    int ty = y;
    board.getMovetoXY(x, y, m_nSwapDir, tx, ty);
    eng::Node* first = getItem(x, y, ORDER_PIECE);
    eng::Node* second = getItem(tx, ty, ORDER_PIECE);
    // The tool is spent only on a swap that will happen.
    if ((tx == x && ty == y) || !board.canSwap(x, y, m_nSwapDir) || !first || !second || !board.getCellInfo(tx, ty)) {
        return;
    }
    GameData::getInstance()->useTool(GameConfig_Play::s_nPropFreeSwap);
    board.clearPlayerStepInfo();
    // No touch may start another swap while the two pieces travel: the
    // model has exchanged them already.
    setGameOperatingMode(false);
    board.hasRemoveByMove(x, y, m_nSwapDir, true);
    first->setLocalZOrder(s_nRaisedPieceZ);
    eng::MoveBy* move =
        eng::MoveBy::create(GameConfig_Play::s_fTime_switchItem, second->getPosition() - first->getPosition());
    func_auto_op_begin(tx, ty, first, second, move->clone(), move->reverse(),
                       eng::CallFunc::create([this]() { playerActiveRemovePiece(); }));
}

void GameWidget_Chessboard::finishPropOperating() {
    if (!propTargetCell()) {
        // A tutorial step waiting for this booster is over.
        GuideScene::changeStepGuide();
    }
    m_nPropMode = 0;
    selectPropItem(-1, -1);
    Vesk_App::getInstance()->postNotify(s_szPropSelectAni, "0", true);
}
