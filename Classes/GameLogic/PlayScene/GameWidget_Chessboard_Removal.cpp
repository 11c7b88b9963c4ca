// The removal step of a round frame: the combo sound, the area effects,
// the uncovered hidden targets, the obstacle changes and the single
// removals at the times of their delay codes, the colour pieces' bolts,
// the cells of the runs at once with the specials they make; the step ends
// 0.3 s after its latest single removal.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/GameData_Codes.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameConfig_PlayAssets.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "UI/GameAction_NodeSwitchZorder.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"
#include "core/CallFunc.h"
#include "core/CallFuncN.h"
#include "core/DelayTime.h"
#include "core/Hide.h"
#include "core/MoveBy.h"
#include "core/MoveTo.h"
#include "core/RemoveSelf.h"
#include "core/Sequence.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ParticleSystemQuad.h"
#include "render/Sprite.h"

namespace {

// One delay code step, and the bolts' share of a colour piece's removal.
constexpr float kCodeSeconds = 0.06f;
// This is the sum of kBoltStart, kBoltFlight and kTargetWait, 0.1 + 0.5 + 0.5 s. It must change
// with them, or removalTime no longer gives the moment at which playColorPieceRemovals takes a
// target away.
constexpr float kColourPieceExtra = 1.1f;
constexpr float kStepEndWait = 0.3f;
// Colour pieces: bolts leave 0.1 s after their code's time and fly 0.5 s; a
// target changes its look when they arrive and goes 0.5 s later.
constexpr float kBoltStart = 0.1f;
constexpr float kBoltFlight = 0.5f;
constexpr float kTargetWait = 0.5f;
// After arrival the particle node stays this long, so that particles already in the air can die
// out before the node is removed.
constexpr float kBoltTail = 2.0f;
// The tag lets the arrival step remove the light sprite alone while its parent, the particle node,
// lives on.
constexpr int kBoltLightTag = 100;
constexpr float kBoltLightScaleX = 0.9f;
// Area effects last 0.8 s after they start.
constexpr float kAreaEffectSeconds = 0.8f;
constexpr int kAreaEffectZ = 2;
// Hidden targets rise above the board and drift off.
constexpr int kHiddenTargetZ = 11;
constexpr float kHiddenTargetSeconds = 3.0f;
const eng::Vec2 kHiddenTargetDrift(50.0f, 100.0f);
// A throttled sound repeats only after more than this many milliseconds.
constexpr long kBattleEffectGapMs = 55;

// std::atan answers in radians while node rotations are in degrees; this is 180 divided by pi.
constexpr double kDegreesPerRadian = 57.29577951308232;

bool containsCell(const std::vector<std::pair<int, int>>& cells, int x, int y) {
    return std::find(cells.begin(), cells.end(), std::make_pair(x, y)) != cells.end();
}

}  // namespace

// Turns a delay code into seconds from the start of the step. A plain code 5 gives 0.3 s; a colour
// piece's code with real delay 5 gives 0.3 + 1.1 = 1.4 s. Area effects, hidden targets and
// obstacle changes take their times from here, so they keep pace with the removals.
float GameWidget_Chessboard::removalTime(int code) {
    if (GameModel_Chessboard::isRemoveByColorPiece(code)) {
        return static_cast<float>(GameModel_Chessboard::pieceRealDelay(code)) * kCodeSeconds + kColourPieceExtra;
    }
    return static_cast<float>(code) * kCodeSeconds;
}

// The order of the steps matters. Colour pieces take their cells out of the list of singles before
// the rest is scheduled, and finishRemoval is called after the loops have read the cells and lists
// of this frame. Without a model the method returns before it schedules the next step.
void GameWidget_Chessboard::func_roundFrame_remove_begin(eng::Node* /*node*/) {
    GameModel_Chessboard* board = getModel();
    if (!board) {
        return;
    }
    Vesk_App* app = Vesk_App::getInstance();

    // 1. The combo sound from the second frame on.
    const int combo = board->m_nCascade - 1;
    // m_nCascade 1 gives combo 0 and stays silent; m_nCascade 3 plays comboSound(2).
    if (combo > 0) {
        app->effect_play(GameConfig_PlayAssets::comboSound(combo), false);
    }

    // 2. Beams and blasts.
    playRemoveFxAnimation();

    // 3. Hidden targets the removals uncover rise and drift away.
    for (const GameModel_UnderGroundInfo& target : board->m_vUnderGroundFound) {
        if (eng::Node* node = getItem(target.m_nX, target.m_nY, target.m_nLayer)) {
            // The z order changes after the delay and before the drift, so the target stays in its
            // layer until it is uncovered and then passes above the pieces.
            node->runAction(eng::Sequence::create(eng::DelayTime::create(removalTime(target.m_nDelay)),
                                                  GameAction_NodeSwitchZorder::create(kHiddenTargetZ),
                                                  eng::MoveBy::create(kHiddenTargetSeconds, kHiddenTargetDrift),
                                                  eng::RemoveSelf::create(), nullptr));
        }
        // The task counts at once, not after the delay, and also when no node was found for the
        // target.
        GameData::getInstance()->updateTaskTarget(
            taskEventCode(TASK_PIECES_REMOVED, board->getMapId(), 1, target.m_nType));
    }

    // 4. Obstacles hit but not removed change at their time.
    for (const GameModel_ItemUpdateInfo& update : board->m_vItemUpdates) {
        GameWidget_ChessPiece* piece = pieceAt(update.m_nX, update.m_nY);
        if (!piece) {
            continue;
        }
        // The values are copied because the callback runs after this loop, when the model's list
        // may already hold other records.
        const int x = update.m_nX;
        const int y = update.m_nY;
        const int layer = update.m_nKind;
        // In these records m_nValue carries the delay code and m_nKind the layer whose effect is
        // played.
        piece->runAction(eng::Sequence::create(eng::DelayTime::create(removalTime(update.m_nValue)),
                                               eng::CallFuncN::create([this, x, y, layer](eng::Node* node) {
                                                   if (auto* changed = dynamic_cast<GameWidget_ChessPiece*>(node)) {
                                                       // The cell is looked up when the callback fires, so
                                                       // the piece shows the state the cell has at that
                                                       // moment.
                                                       changed->change(getCellInfo(x, y));
                                                   }
                                                   playObstacleFxAnimation(x, y, layer);
                                                   pieceScoreSubmit(x, y);
                                               }),
                                               nullptr));
    }

    // 5. Single removals at their delays; colour pieces first send bolts.
    std::vector<int> colourPieces;
    // Indices are kept instead of pointers; they stay valid because playColorPieceRemovals erases
    // entries only after it has gone through them.
    for (size_t i = 0; i < board->m_vRemoveAlone.size(); ++i) {
        const GameModel_PieceRemove_alone& single = board->m_vRemoveAlone[i];
        const GameModel_ChessCell* cell = board->getCellInfo(single.m_nX, single.m_nY);
        // A colour piece under a sky lock sends no bolts and is not collected here. Unless another
        // colour piece handles its cell, it goes through the plain loop below.
        if (cell && cell->m_item.m_nType == ITEM_COLOUR_PIECE && !cell->m_sky.isLock()) {
            colourPieces.push_back(static_cast<int>(i));
        }
    }
    float latest = 0.0f;
    if (!colourPieces.empty()) {
        // This call must come before the loop below: it erases the cells it has scheduled from
        // m_vRemoveAlone. If they stayed in the list, they would get a second removal.
        latest = playColorPieceRemovals(colourPieces, latest);
    }
    for (const GameModel_PieceRemove_alone& single : board->m_vRemoveAlone) {
        eng::Node* node = getItem(single.m_nX, single.m_nY, ORDER_PIECE);
        if (!node) {
            continue;
        }
        // Without colour pieces a code is its steps alone.
        const int code = single.m_nDelay;
        // A colour piece's code that is still in the list uses its real delay without the extra
        // 1.1 s, because no bolt is timed for it here.
        const float t = colourPieces.empty() || !GameModel_Chessboard::isRemoveByColorPiece(code)
                            ? static_cast<float>(code) * kCodeSeconds
                            : static_cast<float>(GameModel_Chessboard::pieceRealDelay(code)) * kCodeSeconds;
        const int x = single.m_nX;
        const int y = single.m_nY;
        node->runAction(eng::Sequence::create(
            eng::DelayTime::create(t), eng::CallFunc::create([this, x, y]() { runc_removeItem(x, y); }), nullptr));
        latest = std::max(latest, t);
    }

    // 6. The runs go at once; a pivot that becomes a special shows it.
    for (GameModel_PieceRemove& run : board->m_vRemoveRuns) {
        // Only a run that makes a special has a pivot to turn into it: the
        // model's refresh keeps the pivot of any run it is given.
        if (run.m_bFusion != 0) {
            // This comes before pivot->change(cell) below, which shows whatever the cell holds by
            // then.
            board->refreshFusionInfo(run);
        }
        const int px = run.m_nX;
        const int py = run.m_nY;
        GameModel_ChessCell* cell = board->getCellInfo(px, py);
        // A run without a special loses its pivot here; the two loops below leave the pivot out,
        // so it is not removed twice.
        if (run.m_bFusion == 0) {
            runc_removeItem(px, py);
        } else if (GameWidget_ChessPiece* pivot = pieceAt(px, py)) {
            if (cell && cell->m_item.m_nType == ITEM_COLOUR_PIECE) {
                app->effect_play(GameConfig_PlayAssets::s_szColourPieceSound, false);
            } else {
                playBattleEffect(GameConfig_PlayAssets::s_szSpecialSound);
            }
            pivot->change(cell);
            // An unlocked pivot stays on the board as the special and only submits its score. With
            // a locked or missing cell it goes through the normal removal instead.
            if (cell && !cell->m_sky.isLock()) {
                pieceScoreSubmit(px, py);
            } else {
                runc_removeItem(px, py);
            }
        }
        // The horizontal part lies in the pivot's row and the vertical part in its column, so a
        // run with both is covered by the two loops. With the pivot at (3, 4) and x from 2 to 4,
        // this one removes (2, 4) and (4, 4).
        if (run.hasHorizontalPart()) {
            for (int x = run.m_nMinX; x <= run.m_nMaxX; ++x) {
                if (x != px) {
                    runc_removeItem(x, py);
                }
            }
        }
        if (run.hasVerticalPart()) {
            for (int y = run.m_nMaxY; y >= run.m_nMinY; --y) {
                if (y != py) {
                    runc_removeItem(px, y);
                }
            }
        }
    }

    // 7. The specials the runs made, and the goals of the removed cells.
    GameModel_RoundSequence(*board).finishRemoval();

    // 8, 9. The step ends after its latest single removal.
    ENG_LOG("this remove action time %f", static_cast<double>(latest));
    // A latest single with plain code 10 goes at 0.6 s, so the step ends at 0.9 s. With no
    // singles, latest is 0 and the step ends after 0.3 s.
    scheduleChainStep(latest + kStepEndWait, [this](eng::Node*) { func_roundFrame_remove_end(this); });
}

// Finds, for each colour piece, the singles that belong to it, schedules their change and removal,
// and stores the bolt targets on the piece's node. The scheduled cells then leave m_vRemoveAlone,
// and the return value is the later of the given time and the last removal scheduled here.
float GameWidget_Chessboard::playColorPieceRemovals(const std::vector<int>& colourPieces, float latest) {
    GameModel_Chessboard* board = getModel();
    // A reference, so the erasing at the end changes the model's own list, which the caller reads
    // next.
    std::vector<GameModel_PieceRemove_alone>& singles = board->m_vRemoveAlone;
    // Cells already scheduled by one of the colour pieces.
    std::vector<std::pair<int, int>> handled;
    for (const int index : colourPieces) {
        const GameModel_PieceRemove_alone piece = singles[static_cast<size_t>(index)];
        const GameModel_ChessCell* pieceCell = board->getCellInfo(piece.m_nX, piece.m_nY);
        GameWidget_ChessPiece* pieceNode = pieceAt(piece.m_nX, piece.m_nY);
        const int colour = pieceCell ? pieceCell->m_item.m_nColorTarget : 0;
        // This is compared with the source delay packed into the targets' codes. A piece whose own
        // code is DELAY_COLOUR_PIECE counts as source 0.
        const int own = piece.m_nDelay == DELAY_COLOUR_PIECE ? 0 : piece.m_nDelay;
        std::vector<int> targets;
        for (const GameModel_PieceRemove_alone& single : singles) {
            // The colour piece's own cell belongs to the group whatever its code, so the piece is
            // removed with its targets.
            const bool atOwnCell = single.m_nX == piece.m_nX && single.m_nY == piece.m_nY;
            const bool fromThisPiece = GameModel_Chessboard::isRemoveByColorPiece(single.m_nDelay) &&
                                       GameModel_Chessboard::colorPieceDelay(single.m_nDelay) == own;
            if (!atOwnCell && !fromThisPiece) {
                continue;
            }
            GameWidget_ChessPiece* target = pieceAt(single.m_nX, single.m_nY);
            if (!target) {
                continue;
            }
            const GameModel_ChessCell* cell = board->getCellInfo(single.m_nX, single.m_nY);
            const bool isTarget = cell && cell->m_item.m_nType == colour;
            // Targets are stored as x, y pairs in one flat list, the form playColorPieceBolts
            // reads. This comes before the check for handled cells, so two colour pieces that
            // share a cell both send it a bolt.
            if (isTarget && cell->canMatchIfSkyLocked()) {
                targets.push_back(single.m_nX);
                targets.push_back(single.m_nY);
            }
            // A cell shared by two colour pieces is scheduled once, by the first of them; a second
            // sequence would change and remove it again.
            if (containsCell(handled, single.m_nX, single.m_nY)) {
                continue;
            }
            handled.emplace_back(single.m_nX, single.m_nY);
            // The time at which the bolt arrives. Real delay 5 gives 0.3 + 0.1 + 0.5 = 0.9 s, and
            // the removal follows at 1.4 s, the same as removalTime gives for such a code.
            const float d = static_cast<float>(GameModel_Chessboard::pieceRealDelay(single.m_nDelay)) * kCodeSeconds +
                            kBoltStart + kBoltFlight;
            const int x = single.m_nX;
            const int y = single.m_nY;
            target->runAction(eng::Sequence::create(
                eng::DelayTime::create(d), eng::CallFuncN::create([this, x, y, isTarget](eng::Node* node) {
                    auto* shown = dynamic_cast<GameWidget_ChessPiece*>(node);
                    // Cells of the group that are not of the target colour, such as the colour
                    // piece itself, keep their look until they are removed.
                    if (isTarget && shown) {
                        shown->change(getCellInfo(x, y));
                    }
                }),
                eng::DelayTime::create(kTargetWait), eng::CallFunc::create([this, x, y]() { runc_removeItem(x, y); }),
                nullptr));
            latest = std::max(latest, d + kTargetWait);
        }
        if (pieceNode) {
            // The bolt callback receives just the node, so the targets travel on it.
            pieceNode->m_vColorTargets = targets;
            const int code = GameModel_Chessboard::isRemoveByColorPiece(piece.m_nDelay)
                                 ? GameModel_Chessboard::pieceRealDelay(piece.m_nDelay)
                                 : own;
            // Code 5 launches the bolts at 0.4 s. They arrive at 0.9 s, when a target with the
            // same real delay changes its look.
            const float e = static_cast<float>(code) * kCodeSeconds + kBoltStart;
            pieceNode->runAction(eng::Sequence::create(
                eng::DelayTime::create(e),
                eng::CallFuncN::create([this](eng::Node* node) { playColorPieceBolts(node); }), nullptr));
        }
    }
    // Going backwards, an erase shifts only entries already checked. The test i-- > 0 also ends
    // the unsigned index cleanly at 0 and on an empty list.
    for (size_t i = singles.size(); i-- > 0;) {
        if (containsCell(handled, singles[i].m_nX, singles[i].m_nY)) {
            singles.erase(singles.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return latest;
}

void GameWidget_Chessboard::playColorPieceBolts(eng::Node* node) {
    auto* colourPiece = dynamic_cast<GameWidget_ChessPiece*>(node);
    // After a swap of two colour pieces no bolts fly, but the removals scheduled by
    // playColorPieceRemovals still take place.
    if (!colourPiece || m_swapResult.m_nCode == SWAP_TWO_COLOUR_PIECES) {
        return;
    }
    const std::vector<int>& targets = colourPiece->m_vColorTargets;
    // The i + 1 bound keeps the read of y inside the list, also when the list is empty.
    for (size_t i = 0; i + 1 < targets.size(); i += 2) {
        const int x = targets[i];
        const int y = targets[i + 1];
        GameWidget_ChessPiece* target = pieceAt(x, y);
        if (!target) {
            continue;
        }
        // The callback keeps the coordinates, not the target pointer, because the piece may be
        // gone when the bolt lands 0.5 s later; it is looked up again there.
        launchFlyLight(colourPiece->getPosition(), target->getPosition(), [this, x, y]() {
            if (GameWidget_ChessPiece* hit = pieceAt(x, y)) {
                // Bolts that land together share one sound through the throttle in
                // playBattleEffect.
                playBattleEffect(GameConfig_PlayAssets::s_szSpecialSound);
                hit->playStatusChangingFx(0, 0, true);
            }
        });
    }
}

// Adds the flight to the board and lets it remove itself 2.5 s later, so a caller need not keep
// the returned node. When the particles can't be created it returns null and never calls arrived;
// an empty arrived is allowed.
eng::Node* GameWidget_Chessboard::launchFlyLight(const eng::Vec2& from, const eng::Vec2& to,
                                                 const std::function<void()>& arrived) {
    eng::Node* light = createCommonFlyFxNode(from, to);
    if (!light) {
        return nullptr;
    }
    addChild(light, s_nFlightZ);
    light->setPosition(from);
    light->runAction(eng::Sequence::create(eng::MoveTo::create(kBoltFlight, to),
                                           eng::CallFuncN::create([arrived](eng::Node* node) {
                                               if (auto* particles = dynamic_cast<eng::ParticleSystemQuad*>(node)) {
                                                   particles->stopSystem();
                                               }
                                               // The light disappears on arrival, while the
                                               // particles fade during the tail.
                                               node->removeChildByTag(kBoltLightTag);
                                               if (arrived) {
                                                   arrived();
                                               }
                                           }),
                                           eng::DelayTime::create(kBoltTail), eng::RemoveSelf::create(), nullptr));
    return light;
}

// Creates the armatures of the frame at once but hidden; each starts at the time of its own delay
// code and removes itself after the effect.
void GameWidget_Chessboard::playRemoveFxAnimation() {
    GameModel_Chessboard* board = getModel();
    if (!board) {
        return;
    }
    for (const GameModel_AniInfo& info : board->m_vAniInfos) {
        eng::Armature* armature = eng::Armature::create(GameConfig_PlayAssets::areaEffectArmature(info.m_nKind));
        if (!armature) {
            continue;
        }
        const std::string movement = GameConfig_PlayAssets::areaEffectMovement(info.m_nKind);
        // Kinds not matched below leave this null, and their effect plays without a sound.
        const char* sound = nullptr;
        if (info.m_nKind == EFFECT_ROW || info.m_nKind == EFFECT_COLUMN || info.m_nKind == EFFECT_DIAGONALS) {
            sound = GameConfig_PlayAssets::s_szBeamSound;
        } else if (info.m_nKind == EFFECT_AREA) {
            sound = GameConfig_PlayAssets::s_szBlastSound;
        }
        armature->setPosition(getItemPos(info.m_nX, info.m_nY));
        armature->setScale(1.0f);
        armature->setVisible(false);
        addChild(armature, kAreaEffectZ);
        armature->runAction(eng::Sequence::create(eng::DelayTime::create(removalTime(info.m_nDelay)),
                                                  eng::CallFuncN::create([this, sound, movement](eng::Node* node) {
                                                      if (sound) {
                                                          playBattleEffect(sound);
                                                      }
                                                      // The sequence runs on the armature itself, so the
                                                      // node handed in is that armature and the static
                                                      // cast holds.
                                                      auto* effect = static_cast<eng::Armature*>(node);
                                                      effect->getAnimation()->play(movement);
                                                      effect->setVisible(true);
                                                  }),
                                                  eng::DelayTime::create(kAreaEffectSeconds), eng::RemoveSelf::create(),
                                                  nullptr));
    }
}

// Limits each sound by name. Calls at 0, 40 and 60 ms play at 0 and 60: the dropped call does not
// move the stored time, so a steady stream of calls can't silence the sound. A gap of exactly 55
// ms is still dropped.
void GameWidget_Chessboard::playBattleEffect(const std::string& name) {
    const long now = Vesk_Helper::time_getCurrentTime();
    auto entry = m_mapEffectTime.find(name);
    if (entry == m_mapEffectTime.end()) {
        // The absolute difference lets the sound play again when the clock was set back by more
        // than the gap.
        m_mapEffectTime.emplace(name, now);
    } else if (std::labs(now - entry->second) > kBattleEffectGapMs) {
        entry->second = now;
    } else {
        return;
    }
    Vesk_App::getInstance()->effect_play(name, false);
}

eng::Node* GameWidget_Chessboard::createCommonFlyFxNode(const eng::Vec2& a, const eng::Vec2& b) {
    eng::ParticleSystemQuad* particles = eng::ParticleSystemQuad::create(GameConfig_PlayAssets::s_szFlyParticles);
    if (!particles) {
        return nullptr;
    }
    particles->setPositionType(eng::ParticleSystemQuad::PositionType::RELATIVE);
    // Without the light sprite the flight still works, with its particles alone.
    if (eng::Sprite* light = eng::Sprite::create(GameConfig_PlayAssets::s_szFlyLight)) {
        // The difference runs from the end to the start, so a flight to the right has a negative
        // dx. In a vertical flight the division gives an infinity, which atan turns into a quarter
        // turn.
        const double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
        const double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
        // The same point gives no direction: the light keeps the turn of a
        // flight along x.
        const double slope = dx == 0.0 && dy == 0.0 ? 0.0 : std::atan(dy / dx);
        // atan gives opposite directions the same slope, so the sign of dx picks the half turn. A
        // flight to the right gets 90 degrees, to the left -90, straight up 90 - 90 = 0 and
        // straight down -180.
        const double turn = dx >= 0.0 ? -90.0 : 90.0;
        light->setRotation(static_cast<float>(-kDegreesPerRadian * slope + turn));
        light->setScaleX(kBoltLightScaleX);
        particles->addChild(light, 0, kBoltLightTag);
    }
    return particles;
}
