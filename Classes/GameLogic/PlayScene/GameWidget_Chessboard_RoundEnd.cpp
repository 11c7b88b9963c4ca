// The round end, in two steps.
//
// func_round_will_end, once per player round: the count-down pieces tick;
// those that ran out (the level not won) fly to the moves label from
// 0.5 s, each taking 2 moves when it arrives at 1.0 s, and explode in one
// more frame of the same round that starts then ("-<moves>" is announced).
//
// func_round_end: the play screen hears "notify_chessboard_round_end",
// input comes back, a combo of grade 1 to 4 shows its banner while the
// level goes on. Then
//   the level has ended: input off, the moves redrawn, and
//     the arena: "notify_arena_end_play";
//     the bonus phase running: its next batch of specials plays as a
//       round, or, with none left, "-1" to the role and the win;
//     won: the win at once (a dream level, or nothing left to play), or
//       the bonus phase: the banner (t0 = 1.4 s), the moves made into
//       specials one every 0.2 s from t0 (each flight 0.5 s), and the round
//       end again 0.2 s after the last;
//     lost: "notify_chessboard_end_play_failure";
//   the level goes on: a boss or dream-block skill that changed cells
//     flies from the boss's hand at t1 (the boss delay, 0.9 s more on a
//     dream level) and gives input back at t1 + 1.33 s, or reshuffles
//     0.2 s later when it left no move.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GameData/DreamComponent.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameConfig_PlayAssets.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "Guide/GuideScene.h"
#include "UI/GameAction_NodeSwitchZorder.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_App.h"
#include "core/CallFunc.h"
#include "core/CallFuncN.h"
#include "core/DelayTime.h"
#include "core/EaseSineOut.h"
#include "core/MoveTo.h"
#include "core/RemoveSelf.h"
#include "core/Sequence.h"
#include "core/Show.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ParticleSystemQuad.h"

namespace {

// Count-down pieces: the round end waits while they redraw; a piece that
// ran out leaves after 0.5 s, flies 0.5 s above the board and drops back
// to the piece layer at 0.9 s.
constexpr float kCountDownWait = 0.5f;
constexpr float kCountDownLeave = 0.5f;
constexpr float kCountDownFlight = 0.5f;
constexpr float kCountDownBack = 0.9f;
constexpr int kCountDownFlightZ = 11;
constexpr int kMovesPerCountDown = 2;
// The combo banner of the bonus phase.
constexpr int kBonusBanner = 5;
// Bonus phase: one special every 0.2 s, each with a 0.5 s flight; the
// round end comes 0.2 s after the last (0.3 s after the banner with none).
constexpr float kBonusInterval = 0.2f;
constexpr float kBonusFlight = 0.5f;
constexpr float kBonusAfterLast = 0.2f;
constexpr float kBonusWithoutSpecials = 0.3f;
// Boss and dream-block skills.
constexpr float kDreamSkillExtra = 0.9f;
constexpr float kSkillFlight = 0.5f;
constexpr float kSkillHitSeconds = 0.83f;
constexpr float kSkillReshuffleWait = 0.2f;
constexpr float kSkillTrail = 2.0f;
const eng::Vec2 kSkillParked(-5000.0f, -5000.0f);

}  // namespace

void GameWidget_Chessboard::func_round_will_end(eng::Node* node) {
    logChainStep("func_round_will_end");
    GameModel_Chessboard* board = getModel();
    if (!board) {
        return;
    }
    float wait = 0.0f;
    int taken = 0;
    if (m_nRoundStage == ROUND_AUTO_ACTIONS_DONE) {
        m_nRoundStage = ROUND_COUNTDOWN_DONE;
        const std::vector<GameModel_ItemUpdateInfo> ticked = board->checkCountDownPieceItem();
        if (!ticked.empty()) {
            wait = kCountDownWait;
        }
        for (const GameModel_ItemUpdateInfo& update : ticked) {
            GameWidget_ChessPiece* piece = pieceAt(update.m_nX, update.m_nY);
            GameModel_ChessCell* cell = board->getCellInfo(update.m_nX, update.m_nY);
            if (update.m_nKind != UPDATE_PIECE || !piece || !cell) {
                continue;
            }
            piece->change(cell);
            if (cell->m_item.m_nSpecial != 0 || board->isWin()) {
                continue;
            }
            taken += kMovesPerCountDown;
            if (cell->m_sky.isLock()) {
                chessboard_reset_sprite_sky(update.m_nX, update.m_nY, true);
                playObstacleFxAnimation(update.m_nX, update.m_nY, ORDER_SKY);
                cell->m_sky.unlock();
            }
            flyCountDownPiece(piece);
        }
    }
    if (taken > 0) {
        // The model started the explosions; they play as one more frame.
        scheduleChainStep(kCountDownLeave + wait, [this, node, taken](eng::Node*) {
            Vesk_App::getInstance()->postNotify(s_szShowStepChange, "-" + std::to_string(taken), true);
            func_roundFrame_begin(node);
        });
        return;
    }
    scheduleChainStep(wait, [this, node](eng::Node*) { func_round_end(node); });
}

void GameWidget_Chessboard::flyCountDownPiece(eng::Node* piece) {
    piece->runAction(eng::Sequence::create(
        eng::DelayTime::create(kCountDownLeave), GameAction_NodeSwitchZorder::create(kCountDownFlightZ),
        eng::MoveTo::create(kCountDownFlight, m_ptStepLabel), eng::CallFunc::create([this]() {
            if (GameModel_Chessboard* board = getModel()) {
                board->reduceSteps(kMovesPerCountDown);
            }
        }),
        nullptr));
    piece->runAction(eng::Sequence::create(eng::DelayTime::create(kCountDownBack),
                                           GameAction_NodeSwitchZorder::create(ORDER_PIECE), nullptr));
}

void GameWidget_Chessboard::func_round_end(eng::Node* node) {
    logChainStep("func_round_end");
    // A tutorial step that waited for this round may go on.
    GuideScene::changeStepGuide();
    Vesk_App::getInstance()->postNotify(s_szRoundEnd, "", true);
    setGameOperatingMode(true);
    m_nRoundStage = ROUND_PLAYER_MOVE;
    GameModel_Chessboard* board = getModel();
    if (!board) {
        return;
    }
    const int grade = std::min(board->getCombInfo(), GameConfig_PlayAssets::s_nTopComboGrade);
    if (grade > 0 && !board->isEndPlay()) {
        showComboBanner(grade);
    }
    board->clearPlayerStepInfo();
    if (board->isEndPlay()) {
        endLevel(*board, node);
    } else {
        playBoardSkills(*board);
    }
}

void GameWidget_Chessboard::showComboBanner(int grade) {
    GameHelper::showPlayComb(grade, this, s_nBannerZ);
    Vesk_App* app = Vesk_App::getInstance();
    app->effect_play(GameConfig_PlayAssets::comboGradeSound(grade), false);
    app->postNotify(s_szDoRoleAni, grade > 2 ? "4" : "5", true);
}

void GameWidget_Chessboard::endLevel(GameModel_Chessboard& board, eng::Node* node) {
    Vesk_App* app = Vesk_App::getInstance();
    setGameOperatingMode(false);
    app->postNotify(s_szStepChange, "", true);
    if (board.isArenaMode()) {
        app->postNotify(s_szArenaEndPlay, "", true);
        return;
    }
    if (board.m_nHeroMode > HERO_NONE) {
        if (board.doHeroModeStep()) {
            m_nRoundStage = ROUND_ACTIVE;
            func_round_begin(node);
            return;
        }
        app->postNotify(s_szDoRoleAni, "-1", true);
        app->postNotify(s_szEndPlayWin, "", true);
        return;
    }
    if (!board.isWin()) {
        app->postNotify(s_szEndPlayFailure, "", true);
        return;
    }
    const int state = board.isDreamMode() ? HERO_NONE : board.enterHeroMode();
    if (state == HERO_NONE) {
        app->postNotify(s_szEndPlayWin, "", true);
    } else {
        startBonusPhase(board);
    }
}

void GameWidget_Chessboard::startBonusPhase(GameModel_Chessboard& board) {
    Vesk_App* app = Vesk_App::getInstance();
    app->sound_play(GameConfig_PlayAssets::s_szBonusMusic, -1);
    app->effect_play(GameConfig_PlayAssets::s_szBonusSound, false);
    const float t0 = GameHelper::showPlayComb(kBonusBanner, this, s_nBannerZ);
    board.startHeroModeStep();
    // A copy: the records are played over the next seconds.
    const std::vector<GameModel_ItemUpdateInfo> made = board.m_vRoundEndUpdates;
    const size_t n = made.size();
    for (size_t i = 0; i < n; ++i) {
        const GameModel_ItemUpdateInfo update = made[i];
        const bool last = i + 1 >= n;
        const auto start = [this, update, last]() {
            if (GameModel_Chessboard* model = getModel()) {
                model->doHeroModeItemSkillOnce(last);
            }
            if (launchFlyLight(m_ptStepLabel, getItemPos(update.m_nX, update.m_nY), nullptr)) {
                Vesk_App::getInstance()->effect_play(GameConfig_PlayAssets::s_szBonusFlightSound, false);
            }
        };
        const auto finish = [this, update]() {
            const int x = update.m_nX;
            const int y = update.m_nY;
            if (update.m_nKind == UPDATE_SKY) {
                if (GameModel_ChessCell* cell = getCellInfo(x, y)) {
                    cell->m_sky.unlock();
                }
                playObstacleFxAnimation(x, y, ORDER_SKY);
                chessboard_reset_sprite_sky(x, y, false);
            } else if (GameWidget_ChessPiece* piece = pieceAt(x, y)) {
                piece->change(getCellInfo(x, y));
            }
            pieceScoreSubmit(x, y);
        };
        // A record whose cell shows no piece still spends its move, so the
        // phase ends: its steps run on the board view.
        eng::Node* runner = pieceAt(update.m_nX, update.m_nY);
        if (!runner) {
            runner = this;
        }
        runner->runAction(eng::Sequence::create(eng::DelayTime::create(t0 + kBonusInterval * static_cast<float>(i)),
                                                eng::CallFunc::create(start), eng::DelayTime::create(kBonusFlight),
                                                eng::CallFunc::create(finish), nullptr));
    }
    const float roundEnd =
        n > 0 ? kBonusInterval * static_cast<float>(n - 1) + kBonusFlight + kBonusAfterLast : kBonusWithoutSpecials;
    scheduleChainStep(t0 + roundEnd, [this](eng::Node*) { func_round_end(nullptr); });
    char duration[32];
    std::snprintf(duration, sizeof duration, "%f", static_cast<double>(t0));
    app->postNotify(s_szEnterHeroMode, duration, true);
    app->postNotify(s_szDoRoleAni, "1", true);
}

void GameWidget_Chessboard::playBoardSkills(GameModel_Chessboard& board) {
    std::vector<GameModel_ItemUpdateInfo> changed;
    if (board.isBossLevel()) {
        changed = board.doBossSkills();
    } else if (board.isDreamMode() && DreamComponent::getInstance()->m_nLevelNum > 1) {
        changed = board.doDreamBlockSkills();
    }
    if (changed.empty()) {
        return;
    }
    Vesk_App::getInstance()->postNotify(s_szDoBossSkill, "", true);
    const float t1 = m_fBossSkillDelay + (board.isDreamMode() ? kDreamSkillExtra : 0.0f);
    const float t2 = t1 + kSkillFlight + kSkillHitSeconds;
    setGameOperatingMode(false);
    runAction(eng::Sequence::create(eng::DelayTime::create(t1), eng::CallFunc::create([]() {
                                        Vesk_App::getInstance()->effect_play(GameConfig_PlayAssets::s_szBossSkillSound,
                                                                             false);
                                    }),
                                    nullptr));
    for (const GameModel_ItemUpdateInfo& update : changed) {
        eng::ParticleSystemQuad* flight =
            eng::ParticleSystemQuad::create(GameConfig_PlayAssets::s_szBossFlightParticles);
        if (!flight) {
            continue;
        }
        addChild(flight, s_nFlightZ);
        flight->setPositionType(eng::ParticleSystemQuad::PositionType::RELATIVE);
        flight->setPosition(kSkillParked);
        flight->setVisible(false);
        const eng::Vec2 centre = getItemPos(update.m_nX, update.m_nY);
        const auto arrived = [this, update, centre]() {
            playBattleEffect(GameConfig_PlayAssets::s_szBossHitSound);
            if (update.m_nKind == UPDATE_PIECE) {
                if (GameWidget_ChessPiece* piece = pieceAt(update.m_nX, update.m_nY)) {
                    piece->change(getCellInfo(update.m_nX, update.m_nY));
                }
            } else if (update.m_nKind == UPDATE_SKY) {
                chessboard_reset_sprite_sky(update.m_nX, update.m_nY, false);
            }
            if (eng::Armature* hit = eng::Armature::create(GameConfig_PlayAssets::s_szBossHitArmature)) {
                hit->setPosition(centre);
                hit->getAnimation()->play(GameConfig_PlayAssets::s_szBossHitMovement);
                addChild(hit, s_nFlightZ);
                hit->runAction(eng::Sequence::create(eng::DelayTime::create(kSkillHitSeconds),
                                                     eng::RemoveSelf::create(), nullptr));
            }
        };
        flight->runAction(eng::Sequence::create(
            eng::DelayTime::create(t1),
            eng::CallFuncN::create([this](eng::Node* node) { node->setPosition(m_ptBossHand); }), eng::Show::create(),
            eng::EaseSineOut::create(eng::MoveTo::create(kSkillFlight, centre)), eng::CallFunc::create(arrived),
            eng::CallFuncN::create([](eng::Node* node) { static_cast<eng::ParticleSystemQuad*>(node)->stopSystem(); }),
            eng::DelayTime::create(kSkillTrail), eng::RemoveSelf::create(), nullptr));
    }
    // The goal counts follow the pieces the skill placed.
    board.checkGoalItemsChanged();
    if (board.findCanRemove()) {
        scheduleChainStep(t2, [this](eng::Node*) { setGameOperatingMode(true); });
    } else {
        scheduleChainStep(t2 + kSkillReshuffleWait, [this](eng::Node*) {
            chessboard_reset(eng::CallFuncN::create([this](eng::Node*) { setGameOperatingMode(true); }));
        });
    }
}
