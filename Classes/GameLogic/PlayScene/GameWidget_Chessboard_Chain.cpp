// The round playback chain: each step calls the model through the round
// sequence, plays what the step reported and runs the next step on the
// board view after the step's wait. The waits are the chain's own:
//   removal begin -> removal end   the latest single removal + 0.3 s
//   drop begin -> drop end         the longest drop animation, at least 0.12 s
//   will end -> next frame or end  0.2 s after a player round's automatic
//                                  actions, else 0 s (one frame)
//   frame end -> reshuffle         0.3 s
// every other step goes on in the same call.

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameConfig_PlayAssets.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"
#include "core/CallFuncN.h"
#include "core/DelayTime.h"
#include "core/MoveTo.h"
#include "core/ScaleTo.h"
#include "core/Sequence.h"

namespace {

using Sequence = GameModel_RoundSequence;

constexpr float kAutoActionWait = 0.2f;
constexpr float kAutoActionMove = 0.2f;
constexpr float kSpreadFromScale = 0.5f;
constexpr float kReshuffleWait = 0.3f;

}  // namespace

void GameWidget_Chessboard::scheduleChainStep(float seconds, eng::FiniteTimeAction* step) {
    // One pending step: the one before it has run (it scheduled this one).
    stopAllActionsByTag(s_nChainStepTag);
    eng::Action* action = eng::Sequence::create(eng::DelayTime::create(seconds), step, nullptr);
    if (action) {
        action->setTag(s_nChainStepTag);
        runAction(action);
    }
}

void GameWidget_Chessboard::scheduleChainStep(float seconds, const std::function<void(eng::Node*)>& step) {
    scheduleChainStep(seconds, eng::CallFuncN::create(step));
}

void GameWidget_Chessboard::logChainStep(const char* name) {
    ENG_LOG("%s %ld", name, static_cast<long>(Vesk_Helper::time_getCurrentTime()));
}

Sequence::Step GameWidget_Chessboard::advanceRound(Sequence::Step step) {
    GameModel_Chessboard* board = getModel();
    if (!board) {
        return Sequence::STEP_ROUND_WILL_END;
    }
    Sequence sequence(*board);
    sequence.setBoardTrace(m_bBoardTrace);
    return sequence.advance(step, m_nRoundStage);
}

void GameWidget_Chessboard::playerActiveRemovePiece() {
    m_nRoundStage = ROUND_ACTIVE;
    setGameOperatingMode(false);
    func_round_begin(nullptr);
}

void GameWidget_Chessboard::func_round_begin(eng::Node* /*node*/) {
    logChainStep("func_round_begin");
    setGameOperatingMode(false);
    removeAllItemAni();
    func_roundFrame_begin(nullptr);
}

void GameWidget_Chessboard::func_roundFrame_begin(eng::Node* node) {
    logChainStep("func_roundFrame_begin");
    if (!getModel()) {
        return;
    }
    advanceRound(Sequence::STEP_FRAME_BEGIN);
    func_roundFrame_remove_begin(node);
}

void GameWidget_Chessboard::func_roundFrame_remove_end(eng::Node* node) {
    logChainStep("func_roundFrame_remove_end");
    if (!getModel()) {
        return;
    }
    advanceRound(Sequence::STEP_REMOVE_END);
    func_roundFrame_drop_begin(node);
    // Only the first removal step of a swap round sees the swap's code.
    m_swapResult.m_nCode = SWAP_NONE;
}

void GameWidget_Chessboard::func_roundFrame_drop_end(eng::Node* /*node*/) {
    logChainStep("func_roundFrame_drop_end");
    if (!getModel()) {
        return;
    }
    if (advanceRound(Sequence::STEP_DROP_END) == Sequence::STEP_FRAME_BEGIN) {
        func_roundFrame_begin(nullptr);
    } else {
        func_roundFrame_will_end(nullptr);
    }
}

void GameWidget_Chessboard::func_roundFrame_will_end(eng::Node* node) {
    logChainStep("func_roundFrame_will_end");
    GameModel_Chessboard* board = getModel();
    if (!board) {
        return;
    }
    const bool autoActions = Sequence::runsAutoActions(m_nRoundStage);
    advanceRound(Sequence::STEP_WILL_END);
    float wait = 0.0f;
    if (autoActions) {
        wait = kAutoActionWait;
        for (const GameModel_SkyMoveInfo& move : board->m_vSkyMoves) {
            eng::Node* sky = getItem(move.m_nFromX, move.m_nFromY, ORDER_SKY);
            if (!sky) {
                continue;
            }
            sky->runAction(eng::MoveTo::create(kAutoActionMove, getItemPos(move.m_nToX, move.m_nToY)));
            setItemTag(move.m_nToX, move.m_nToY, sky);
        }
        for (const GameModel_ItemUpdateInfo& update : board->m_vAutoActionUpdates) {
            if (update.m_nKind == UPDATE_PIECE) {
                GameWidget_ChessPiece* piece = pieceAt(update.m_nX, update.m_nY);
                GameModel_ChessCell* cell = board->getCellInfo(update.m_nX, update.m_nY);
                if (!piece || !cell) {
                    continue;
                }
                piece->change(cell);
                if (cell->m_item.m_nType == ITEM_SPREADER) {
                    Vesk_App::getInstance()->effect_play(GameConfig_PlayAssets::s_szSpreadSound, false);
                    piece->setScale(kSpreadFromScale);
                    piece->runAction(eng::ScaleTo::create(kAutoActionMove, 1.0f));
                }
            } else if (update.m_nKind == UPDATE_SKY) {
                chessboard_reset_sprite_sky(update.m_nX, update.m_nY, false);
            }
        }
    }
    if (advanceRound(Sequence::STEP_WILL_END_CHECK) == Sequence::STEP_FRAME_BEGIN) {
        scheduleChainStep(wait, [this](eng::Node*) { func_roundFrame_begin(nullptr); });
    } else {
        scheduleChainStep(wait, [this, node](eng::Node*) { func_roundFrame_end(node); });
    }
}

void GameWidget_Chessboard::func_roundFrame_end(eng::Node* node) {
    logChainStep("func_roundFrame_end");
    if (!getModel()) {
        return;
    }
    if (advanceRound(Sequence::STEP_FRAME_END) == Sequence::STEP_ROUND_WILL_END) {
        func_round_will_end(node);
        return;
    }
    scheduleChainStep(kReshuffleWait, [this](eng::Node*) { chessboard_reset(nullptr); });
}
