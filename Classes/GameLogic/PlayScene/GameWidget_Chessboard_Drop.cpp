// The drop step of a round frame: the model computes how the pieces fall
// and which new ones enter; every moving piece follows its path (new ones
// cut to the first cell they enter, locked covers travelling with their
// pieces), bounces once where it lands, and a landing sound plays per
// distinct landing time. The records are read before the model applies
// them, and the moved nodes take their new cell tags only after every
// record was looked up.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameConfig_PlayAssets.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "GameLogic/PlayScene/MoveActions.h"
#include "Vesk/Vesk_App.h"
#include "base/Log.h"
#include "core/CallFunc.h"
#include "core/DelayTime.h"
#include "core/EaseSineIn.h"
#include "core/EaseSineOut.h"
#include "core/MoveBy.h"
#include "core/Sequence.h"

namespace {

// The chain waits at least this long after a drop starts.
constexpr float kShortestDrop = 0.12f;
constexpr float kBounceOffset = 5.0f;
constexpr float kBounceSeconds = 0.05f;
// Landings closer than this share one sound.
constexpr double kLandingSoundGap = 0.05;

// The bounce offset against the direction of the last move.
eng::Vec2 bounceAgainst(int direction) {
    switch (direction) {
    case DIR_UP:
        return eng::Vec2(0.0f, -kBounceOffset);
    case DIR_RIGHT:
        return eng::Vec2(-kBounceOffset, 0.0f);
    case DIR_DOWN:
        return eng::Vec2(0.0f, kBounceOffset);
    case DIR_LEFT:
        return eng::Vec2(kBounceOffset, 0.0f);
    default:
        return eng::Vec2();
    }
}

}  // namespace

void GameWidget_Chessboard::func_roundFrame_drop_begin(eng::Node* node) {
    m_vJewelHitTimes.clear();
    ENG_LOG("func_roundFrame_drop_begin");
    GameModel_Chessboard* board = getModel();
    if (!board) {
        return;
    }
    if (advanceRound(GameModel_RoundSequence::STEP_DROP_BEGIN) != GameModel_RoundSequence::STEP_DROP) {
        func_roundFrame_will_end(node);
        return;
    }
    float longest = kShortestDrop;
    // The nodes to re-tag once every record was looked up, with their tags.
    std::vector<std::pair<eng::Node*, int>> retag;
    GameModel_ChessCell scratch;
    for (const GameModel_ChessItemDropInfo& drop : board->m_vDropInfos) {
        if (drop.m_vSteps.empty()) {
            continue;
        }
        const GameModel_ChessItemMoveStepInfo& last = drop.m_vSteps.back();
        eng::FiniteTimeAction* move = MoveActions::create(drop.m_vSteps);
        if (!move) {
            continue;
        }
        eng::FiniteTimeAction* land = getPieceDropEndAction(drop);
        eng::FiniteTimeAction* seq = land ? eng::Sequence::create(move, land, nullptr) : move;
        playJewelHitEffect(move->getDuration());
        const float d = seq->getDuration();
        const int lastTag = board->getItemTag(last.m_nX, last.m_nY);
        eng::Node* piece = nullptr;
        if (drop.m_nOrder == 0) {
            piece = getItem(drop.m_nFromX, drop.m_nFromY, ORDER_PIECE);
            if (piece) {
                piece->runAction(seq->clone());
            }
            // A locked cover travels with its piece.
            eng::Node* cover = getItem(drop.m_nFromX, drop.m_nFromY, ORDER_SKY);
            const GameModel_ChessCell* source = board->getCellInfo(drop.m_nFromX, drop.m_nFromY);
            if (cover && source && source->m_sky.isLock()) {
                cover->runAction(seq->clone());
                retag.emplace_back(cover, lastTag);
            }
        } else {
            const size_t index = static_cast<size_t>(drop.m_nOrder) - 1;
            if (index < board->m_vNewItems.size()) {
                scratch.m_item = board->m_vNewItems[index];
                GameWidget_ChessPiece* entering =
                    addItemEx(drop.m_nFromX, drop.m_nFromY, last.m_nX, last.m_nY, &scratch);
                if (entering) {
                    // Seen only inside the first cell it enters, until its
                    // path opens the clip after the first step.
                    entering->setClipIn(drop.m_vSteps.front().m_nX, drop.m_vSteps.front().m_nY);
                    entering->runAction(seq->clone());
                }
                piece = entering;
            }
        }
        longest = std::max(longest, d);
        if (piece) {
            retag.emplace_back(piece, lastTag);
        }
    }
    for (const auto& [moved, tag] : retag) {
        moved->setTag(tag);
    }
    ENG_LOG("func_roundFrame_drop_begin: longest drop %f", static_cast<double>(longest));
    scheduleChainStep(longest, [this](eng::Node*) { func_roundFrame_drop_end(this); });
}

eng::FiniteTimeAction* GameWidget_Chessboard::getPieceDropEndAction(const GameModel_ChessItemDropInfo& drop) {
    if (drop.m_vSteps.empty()) {
        return nullptr;
    }
    // The source keeps its sign: a piece entering from below the board
    // moved up.
    int prevX = drop.m_nFromX;
    int prevY = drop.m_nFromY;
    const GameModel_ChessItemMoveStepInfo& last = drop.m_vSteps.back();
    if (drop.m_vSteps.size() > 1) {
        const GameModel_ChessItemMoveStepInfo& prev = drop.m_vSteps[drop.m_vSteps.size() - 2];
        prevX = prev.m_nX;
        prevY = prev.m_nY;
    }
    int direction = DIR_NONE;
    if (last.m_nPortal > 0) {
        switch (last.m_nPortal) {
        case PORTAL_UP:
            direction = DIR_DOWN;
            break;
        case PORTAL_LEFT:
            direction = DIR_RIGHT;
            break;
        case PORTAL_RIGHT:
            direction = DIR_LEFT;
            break;
        case PORTAL_DOWN:
            direction = DIR_UP;
            break;
        default:
            break;
        }
    } else if (last.m_nY < prevY) {
        direction = DIR_DOWN;
    } else if (last.m_nY > prevY) {
        direction = DIR_UP;
    } else if (last.m_nX < prevX) {
        direction = DIR_LEFT;
    } else if (last.m_nX > prevX) {
        direction = DIR_RIGHT;
    }
    if (direction == DIR_NONE) {
        return nullptr;
    }
    eng::MoveBy* out = eng::MoveBy::create(kBounceSeconds, bounceAgainst(direction));
    return eng::Sequence::create(eng::EaseSineOut::create(out), eng::EaseSineIn::create(out->reverse()), nullptr);
}

void GameWidget_Chessboard::playJewelHitEffect(float delay) {
    for (const float scheduled : m_vJewelHitTimes) {
        if (std::fabs(static_cast<double>(scheduled) - static_cast<double>(delay)) < kLandingSoundGap) {
            return;
        }
    }
    m_vJewelHitTimes.push_back(delay);
    runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create([]() {
                                        Vesk_App::getInstance()->effect_play(GameConfig_PlayAssets::s_szLandingSound,
                                                                             false);
                                    }),
                                    nullptr));
}
