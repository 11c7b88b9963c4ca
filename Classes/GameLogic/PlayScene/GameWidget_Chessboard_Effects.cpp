// One cell's removal on screen (the burst, flash or flight of its piece,
// the hit cover or ground), its score popup and pet energy with the task
// and achievement reports; the one-shot effects of hit obstacles; moves and
// seconds added by pieces, announced together.
//
// A node that removes itself stops its actions, so a step that should
// follow a flight runs in the same update just before the removal.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/GameData_Codes.h"
#include "GameData/PetData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameConfig_PlayAssets.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "UI/GameAction_NodeSwitchZorder.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/CallFunc.h"
#include "core/DelayTime.h"
#include "core/EaseSineIn.h"
#include "core/EaseSineInOut.h"
#include "core/EaseSineOut.h"
#include "core/FadeOut.h"
#include "core/JumpTo.h"
#include "core/MoveBy.h"
#include "core/MoveTo.h"
#include "core/RemoveSelf.h"
#include "core/ScaleTo.h"
#include "core/Sequence.h"
#include "core/Spawn.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureData.h"
#include "render/ParticleSystemQuad.h"
#include "render/Sprite.h"
#include "ui/TextBMFont.h"

namespace {

// Sweetie pieces bounce, wait, then fly to the first goal icon.
constexpr float kBounceStep = 0.15f;
constexpr float kSweetieWait = 0.3f;
// Equals the 0.6 s + 0.3 s of the scaling that runs beside the flight; change them together or one
// outlasts the other.
constexpr float kSweetieFlight = 0.9f;
constexpr int kSweetieBoxZ = 100;
// One above the box, so the piece stays in front of it while both fly.
constexpr int kSweetiePieceZ = 101;
constexpr float kGoalParticleSeconds = 0.5f;
// Step and time pieces fly to the moves label.
constexpr int kFlyingZ = 11;
constexpr float kStepPieceFlight = 0.5f;
// As long as kStepPieceFlight, so the announcement comes as the piece reaches the label.
constexpr float kAddedStepsDelay = 0.5f;
// Dream goal pieces fly to the score bar.
constexpr float kDreamFlight = 1.0f;
constexpr int kEffectZ = 4;
// Bursts.
constexpr float kBurstSeconds = 0.5f;
constexpr float kCrushSeconds = 1.0f;
// Score popups.
constexpr float kPopupScale = 0.85f;
constexpr int kPopupZ = 3;
const eng::Vec2 kPopupRise(0.0f, 30.0f);
constexpr float kPopupRiseSeconds = 0.8f;
// Delay plus fade is 0.5 + 0.3 = 0.8 s, the length of the rise, so the popup has just faded out
// when it is removed.
constexpr float kPopupFadeDelay = 0.5f;
constexpr float kPopupFadeSeconds = 0.3f;
// Pet energy: one per jewel, five for the pet's colour; jumps into the pet's
// mouth with the sprite "mkl_<id>.png".
constexpr int kPetSlots = 3;
constexpr float kPetEnergy = 1.0f;
constexpr float kPetColourEnergy = 5.0f;
constexpr float kPetStartScale = 0.5f;
// Matches the 0.2 s + 0.6 s of scaling that accompany the jump.
constexpr float kPetJumpSeconds = 0.8f;
constexpr float kPetJumpHeight = 300.0f;
// Obstacle effects.
constexpr float kObstacleFxScale = 1.2f;
constexpr int kObstacleFxZ = 1;

std::string decimal(int n) { return std::to_string(n); }

// A particle system of the file, kept in place relative to its parent's
// moves; null when it cannot be made.
eng::ParticleSystemQuad* relativeParticles(const char* file) {
    eng::ParticleSystemQuad* particles = eng::ParticleSystemQuad::create(file);
    if (particles) {
        particles->setPositionType(eng::ParticleSystemQuad::PositionType::RELATIVE);
    }
    return particles;
}

// Adds the node to the parent at the point, removed after `seconds`.
void addForAWhile(eng::Node* parent, eng::Node* node, const eng::Vec2& point, int z, float seconds) {
    // The node is used without a null test, so callers check what they created first.
    node->setPosition(point);
    parent->addChild(node, z);
    node->runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::RemoveSelf::create(), nullptr));
}

}  // namespace

// Plays the removal of one cell while the model still holds the state before the hit, which is why
// covers and grounds are redrawn one level ahead. The types that count as removed are gathered in
// `reported` on the way and sent to the tasks and achievements at the end.
void GameWidget_Chessboard::runc_removeItem(int x, int y) {
    GameModel_Chessboard* board = getModel();
    GameModel_ChessCell* cell = getCellInfo(x, y);
    eng::Node* piece = getItem(x, y, ORDER_PIECE);
    // A cell without a piece node, or one whose piece is marked DELETE_KEPT, is left alone
    // entirely, without score or reports.
    if (!board || !cell || !piece || cell->m_item.m_nDeleteMode == DELETE_KEPT) {
        return;
    }
    std::vector<int> reported;
    // Also runs for a locked cell, so a hit on a cover can score; pet energy is withheld there by
    // pieceScoreSubmit itself.
    pieceScoreSubmit(x, y);
    const int type = cell->m_item.m_nType;
    if (cell->m_sky.isLock()) {
        // The piece stays; only its cover is hit.
        if (!cell->m_sky.isLockForStatus(cell->m_sky.m_nLevel + 1)) {
            // A cover counts only when this hit breaks it. If the next level still locks, the hit
            // is shown but nothing is reported.
            reported.push_back(cell->m_sky.m_nType);
        }
        // Must come before the redraw below: the effect takes its position from the cover node
        // that the redraw removes.
        playObstacleFxAnimation(x, y, ORDER_SKY);
        chessboard_reset_sprite_sky(x, y, true);
    } else {
        // Collectables and added moves or seconds fly off and remove themselves at the end of
        // their flight; other pieces are removed at once below.
        if (type == ITEM_COLLECTABLE) {
            flySweetiePiece(x, y, piece);
        } else if (type == ITEM_ADD_MOVES || type == ITEM_ADD_SECONDS) {
            // For these two types m_nSpecial holds the number of moves or seconds to add.
            const int amount = cell->m_item.m_nSpecial;
            addGameStepsOrTime(type == ITEM_ADD_MOVES ? amount : 0, type == ITEM_ADD_SECONDS ? amount : 0,
                               kAddedStepsDelay);
            flyStepPiece(x, y, piece);
        } else {
            // Only the first item goal is looked at. The flight uses a node of its own, so the
            // piece still bursts below as usual.
            if (board->isDreamMode() && board->m_goalInfo.m_nKind == GOAL_ITEMS &&
                !board->m_goalInfo.m_vItemGoals.empty() && board->m_goalInfo.m_vItemGoals[0].m_nType == type) {
                flyDreamGoal(x, y);
            }
            if (cell->m_item.isJewelType()) {
                playBattleEffect(GameConfig_PlayAssets::s_szBurstSound);
                burstJewel(x, y, type);
            } else {
                // Called while the piece is still in its cell, because the effect is placed where
                // the node stands.
                playObstacleFxAnimation(x, y, ORDER_PIECE);
            }
            // The tag ties a node to its cell; clearing it gives the cell up before the node
            // leaves.
            piece->setTag(0);
            piece->removeFromParent();
        }
        reported.push_back(type);
        // The ground is reached only when the piece really goes, never through a locked cover.
        // Unlike a cover, it is reported on each hit and not just the last one.
        if (cell->m_ground.isLock() && cell->canHitGroundWhenItemRemoving()) {
            reported.push_back(cell->m_ground.m_nType);
            playObstacleFxAnimation(x, y, ORDER_GROUND);
            chessboard_reset_sprite_ground(x, y, true);
        }
    }
    if (board->m_bPetTrial) {
        // The pet trial's demo rounds count towards no task or achievement.
        return;
    }
    GameData* state = GameData::getInstance();
    for (const int reportedType : reported) {
        // One report per gathered type, so a piece removed together with a hit ground gives two.
        state->updateTaskTarget(taskEventCode(TASK_PIECES_REMOVED, board->getMapId(), 1, reportedType));
        if (reportedType >= ITEM_COLOUR_FIRST && reportedType <= ITEM_COLOUR_LAST) {
            // The achievement key is the type plus 28 with "_1" behind it: a colour type of 3
            // would give "31_1". Types outside the colour range reach only the tasks.
            state->updateAchieveData(decimal(reportedType + 28) + "_1");
        }
    }
}

void GameWidget_Chessboard::flySweetiePiece(int x, int y, eng::Node* piece) {
    Vesk_App* app = Vesk_App::getInstance();
    app->effect_play(GameConfig_PlayAssets::s_szSweetieSound, false);
    // Without a goal icon the pieces bounce and shrink where they are.
    const bool hasGoal = !m_vGoalPoints.empty();
    const eng::Vec2 goal = hasGoal ? m_vGoalPoints.front() : eng::Vec2();
    // Built anew on each call because each node needs an action of its own. The goal is captured
    // by value, so all three keep the same target even if the goal points change later.
    const auto recipe = [hasGoal, goal]() -> eng::FiniteTimeAction* {
        eng::FiniteTimeAction* shrink =
            eng::Sequence::create(eng::EaseSineOut::create(eng::ScaleTo::create(0.6f, 1.7f)),
                                  eng::EaseSineIn::create(eng::ScaleTo::create(0.3f, 0.5f)), nullptr);
        // Both choices last 0.9 s, so whatever follows the recipe comes at the same moment with or
        // without a goal.
        eng::FiniteTimeAction* flight =
            hasGoal ? eng::Spawn::create(eng::MoveTo::create(kSweetieFlight, goal), shrink, nullptr) : shrink;
        return eng::Sequence::create(eng::ScaleTo::create(kBounceStep, 1.6f), eng::ScaleTo::create(kBounceStep, 1.0f),
                                     eng::ScaleTo::create(kBounceStep, 1.4f), eng::ScaleTo::create(kBounceStep, 1.2f),
                                     eng::DelayTime::create(kSweetieWait), eng::CallFunc::create([]() {
                                         Vesk_App::getInstance()->effect_play(
                                             GameConfig_PlayAssets::s_szSweetieFlightSound, false);
                                     }),
                                     flight, nullptr);
    };
    // Not every collectable has a box, so a missing one is simply skipped.
    if (eng::Node* box = getItem(x, y, ORDER_SWEETIE_TARGET)) {
        box->setLocalZOrder(kSweetieBoxZ);
        box->runAction(eng::Sequence::create(recipe(), eng::RemoveSelf::create(), nullptr));
    }
    piece->setLocalZOrder(kSweetiePieceZ);
    // The flying node lives on for 1.8 s; with its tag cleared it no longer stands for the cell,
    // which other pieces may fill meanwhile.
    piece->setTag(0);
    // The goal change is announced when the flight ends, not when the piece is removed from play.
    // It must stay ahead of RemoveSelf, which would stop the rest of the sequence.
    piece->runAction(eng::Sequence::create(
        recipe(), eng::CallFunc::create([]() { Vesk_App::getInstance()->postNotify(s_szGoalChange, "", true); }),
        eng::RemoveSelf::create(), nullptr));
    if (eng::ParticleSystemQuad* trail = relativeParticles(GameConfig_PlayAssets::s_szSweetieTrail)) {
        // Added through addItem so that the trail starts from the piece's cell.
        addItem(x, y, trail, ORDER_REMOVE_FX);
        trail->runAction(eng::Sequence::create(recipe(), eng::CallFunc::create([this, hasGoal, goal]() {
                                                   eng::ParticleSystemQuad* burst =
                                                       relativeParticles(GameConfig_PlayAssets::s_szGoalBurst);
                                                   // Without a goal there is no point to burst at, so
                                                   // the trail just ends.
                                                   if (burst && hasGoal) {
                                                       addForAWhile(this, burst, goal, 0, kGoalParticleSeconds);
                                                   }
                                               }),
                                               eng::RemoveSelf::create(), nullptr));
    }
}

// Flies the piece from wherever its node stands, which is why the cell coordinates are not needed.
void GameWidget_Chessboard::flyStepPiece(int /*x*/, int /*y*/, eng::Node* piece) {
    // A copy, so the flight and the burst half a second later use the same point even if the
    // label's position is set again in between.
    const eng::Vec2 label = m_ptStepLabel;
    piece->setTag(0);
    // The order matters: the piece is raised above the others before it moves, and the step notice
    // and burst come on arrival, ahead of the removal.
    piece->runAction(eng::Sequence::create(
        GameAction_NodeSwitchZorder::create(kFlyingZ), eng::MoveTo::create(kStepPieceFlight, label),
        eng::CallFunc::create([]() { Vesk_App::getInstance()->postNotify(s_szStepChange, "", true); }),
        eng::CallFunc::create([this, label]() {
            if (eng::ParticleSystemQuad* burst = relativeParticles(GameConfig_PlayAssets::s_szGoalBurst)) {
                addForAWhile(this, burst, label, 0, kGoalParticleSeconds);
            }
        }),
        eng::RemoveSelf::create(), nullptr));
}

// Two notices frame the flight: the item point change goes out at once, the goal change one second
// later when the flyer arrives.
void GameWidget_Chessboard::flyDreamGoal(int x, int y) {
    Vesk_App::getInstance()->postNotify(s_szItemPointChange, "", true);
    eng::Armature* flyer = eng::Armature::create(GameConfig_PlayAssets::s_szDreamFlightArmature);
    if (!flyer) {
        return;
    }
    flyer->getAnimation()->playWithIndex(0, -1, 1);
    flyer->setPosition(getItemPos(x, y));
    addChild(flyer, kEffectZ);
    flyer->runAction(eng::Sequence::create(
        eng::EaseSineInOut::create(eng::MoveTo::create(kDreamFlight, m_ptProgressLight)),
        eng::CallFunc::create([]() { Vesk_App::getInstance()->postNotify(s_szGoalChange, "", true); }),
        eng::RemoveSelf::create(), nullptr));
}

// An ordinary jewel gets a burst armature for 0.5 s and crush particles of its type for 1 s; the
// colour piece gets only its flash.
void GameWidget_Chessboard::burstJewel(int x, int y, int type) {
    const eng::Vec2 centre = getItemPos(x, y);
    const bool colourPiece = type == ITEM_COLOUR_PIECE;
    eng::Armature* burst = eng::Armature::create(colourPiece ? GameConfig_PlayAssets::s_szColourFlashArmature
                                                             : GameConfig_PlayAssets::s_szBurstArmature);
    // A burst that cannot be created does not hold back the particles below.
    if (burst) {
        if (colourPiece) {
            burst->getAnimation()->play(GameConfig_PlayAssets::s_szColourFlashMovement);
        } else {
            burst->getAnimation()->playWithIndex(0);
        }
        burst->setScale(1.0f);
        addForAWhile(this, burst, centre, 0, kBurstSeconds);
    }
    if (colourPiece) {
        return;
    }
    if (eng::ParticleSystemQuad* crush = eng::ParticleSystemQuad::create(GameConfig_PlayAssets::crushParticles(type))) {
        addForAWhile(this, crush, centre, 0, kCrushSeconds);
    }
}

// Submits the score of one cell, shows it, and passes the removal on to the pet. The pet trial
// does none of this; dream mode skips only the score and still feeds the pet.
void GameWidget_Chessboard::pieceScoreSubmit(int x, int y) {
    GameModel_Chessboard* board = getModel();
    if (!board || board->m_bPetTrial) {
        return;
    }
    if (!board->isDreamMode()) {
        // The score is submitted to the model whether or not a popup can be made; a score of 0
        // shows none.
        const uint32_t score = board->score_submit(x, y);
        if (score > 0) {
            if (auto* popup = eng::ui::TextBMFont::create(decimal(static_cast<int>(score)),
                                                          GameConfig_PlayAssets::s_szScoreFont)) {
                popup->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
                popup->setScale(kPopupScale);
                popup->setPosition(getItemPos(x, y));
                addChild(popup, kPopupZ);
                // The two sequences run side by side: the first lifts the popup for 0.8 s and
                // removes it, the second waits 0.5 s and fades it.
                popup->runAction(
                    eng::Spawn::create(eng::Sequence::create(eng::MoveBy::create(kPopupRiseSeconds, kPopupRise),
                                                             eng::RemoveSelf::create(), nullptr),
                                       eng::Sequence::create(eng::DelayTime::create(kPopupFadeDelay),
                                                             eng::FadeOut::create(kPopupFadeSeconds), nullptr),
                                       nullptr));
            }
        }
    }
    const GameModel_ChessCell* cell = board->getCellInfo(x, y);
    // Pet energy needs a jewel that is really being removed: its remove status is set and no
    // locked cover holds it.
    if (cell && cell->m_item.m_nRemoveStatus > 0 && !cell->m_sky.isLock() && cell->m_item.isJewelType()) {
        addPetEnergy(x, y, *cell);
    }
}

// Sends one energy notice per pet with the payload "id,energy". The list is filled with the
// current pet alone, so at most one notice goes out, and none without a current pet.
void GameWidget_Chessboard::addPetEnergy(int x, int y, const GameModel_ChessCell& cell) {
    GameData* state = GameData::getInstance();
    std::vector<int> pets;
    if (const PetData* current = state->getCurrentPetData()) {
        pets.push_back(current->m_nId);
    }
    const bool dream = getModel()->isDreamMode();
    for (size_t slot = 0; slot < pets.size() && slot < static_cast<size_t>(kPetSlots); ++slot) {
        const int id = pets[slot];
        if (id <= 0) {
            continue;
        }
        const PetData* data = state->getPetData(id);
        const bool talent = data && data->m_bTalent2;
        const float talentFactor = talent ? 2.0f : 1.0f;
        // Talent and dream mode each double the energy, but never together. A talent pet gets 2 x
        // 5 = 10 for its own colour in either mode; one without talent gets 5, or 10 in dream
        // mode.
        const float dreamFactor = dream && !talent ? 2.0f : 1.0f;
        float energy = talentFactor * kPetEnergy * dreamFactor;
        // The pet's id is compared directly with the piece type, so ids and colour types share one
        // numbering.
        if (id == cell.m_item.m_nType) {
            energy = talentFactor * kPetColourEnergy * dreamFactor;
            // The jump needs the pet's mouth point of this slot.
            eng::Sprite* bit = slot < m_vPetMouthPoints.size()
                                   ? Vesk_UI_Helper::createSprite(GameConfig_PlayAssets::petEnergyFrame(id),
                                                                  Vesk_UI_Helper::kSpriteFromFrame)
                                   : nullptr;
            // The sprite is decoration only; without it the energy is still sent below.
            if (bit) {
                bit->setScale(kPetStartScale);
                bit->setPosition(getItemPos(x, y));
                addChild(bit);
                bit->runAction(eng::Sequence::create(
                    eng::Spawn::create(eng::EaseSineOut::create(eng::JumpTo::create(
                                           kPetJumpSeconds, m_vPetMouthPoints[slot], kPetJumpHeight, 1)),
                                       eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.2f),
                                                             eng::ScaleTo::create(0.6f, 0.5f), nullptr),
                                       nullptr),
                    eng::RemoveSelf::create(), nullptr));
            }
        }
        char payload[64];
        // An energy of 10 for id 3 becomes "3,10.000000". The longest int and these small factors
        // fit well within the 64 bytes.
        std::snprintf(payload, sizeof(payload), "%d,%f", id, static_cast<double>(energy));
        // Sent at once, so the energy is announced before the sprite has finished its 0.8 s jump.
        Vesk_App::getInstance()->postNotify(s_szAddPetEnergy, payload, true);
    }
}

// Plays the one-shot effect for what lies in the given layer of the cell. It reads the model's
// type and the layer's node, so callers run it before they remove or redraw that node.
void GameWidget_Chessboard::playObstacleFxAnimation(int x, int y, int layer) {
    const GameModel_ChessCell* cell = getCellInfo(x, y);
    if (!cell) {
        return;
    }
    eng::Node* node = getItem(x, y, layer);
    int type = 0;
    int variant = 1;
    if (layer == ORDER_SKY) {
        type = cell->m_sky.m_nType;
    } else if (layer == ORDER_PIECE) {
        type = cell->m_item.m_nType;
        if (type == ITEM_BLOCK_THREE_HITS) {
            // This block looks different for each hit left, so its m_nSpecial chooses the movement
            // and the sound; all other types use variant 1.
            variant = cell->m_item.m_nSpecial;
        }
    } else if (layer == ORDER_GROUND) {
        type = cell->m_ground.m_nType;
    }
    if (!GameConfig_PlayAssets::hasObstacleEffect(type)) {
        return;
    }
    eng::Armature* effect = eng::Armature::create(GameConfig_PlayAssets::obstacleArmature(type));
    if (!effect) {
        return;
    }
    const std::string movement = GameConfig_PlayAssets::obstacleMovement(type, variant);
    const eng::AnimationData* data = effect->getAnimation()->getAnimationData();
    // Tested before the sound is played, so a missing movement gives neither picture nor sound.
    if (!data || !data->getMovement(movement)) {
        return;
    }
    const std::string sound = GameConfig_PlayAssets::obstacleSound(type, variant);
    if (!sound.empty()) {
        playBattleEffect(sound);
    }
    effect->getAnimation()->play(movement, -1, 0);
    effect->setPosition(getItemPos(x, y));
    effect->setScale(kObstacleFxScale);
    addChild(effect, kObstacleFxZ);
    // The node's own position wins over the cell's, as the node may be away from the cell's
    // centre; the cell's position remains when there is no node.
    if (node) {
        effect->setPosition(node->getPosition());
    }
    // The effect removes itself when its movement completes. The handler captures nothing, so it
    // does not depend on the board view.
    effect->getAnimation()->setMovementEventCallFunc(
        [](eng::Armature* armature, eng::MovementEventType event, const std::string& /*movement*/) {
            if (event == eng::MovementEventType::COMPLETE && armature->getParent()) {
                armature->removeFromParent();
            }
        });
}

// The model gets its moves or seconds at once; only the announcement waits, and it sums what is
// added until then.
void GameWidget_Chessboard::addGameStepsOrTime(int steps, int seconds, float delay) {
    GameModel_Chessboard* board = getModel();
    if (!board) {
        return;
    }
    // runc_removeItem passes one of the two as 0, so the larger one is the amount added: (5, 0)
    // gives 5.
    const int amount = std::max(steps, seconds);
    if (steps > 0) {
        board->add_playSteps(steps);
    }
    if (seconds > 0) {
        board->add_playTime(seconds);
    }
    m_nAddedSteps += amount;
    // An announcement already waiting will include this amount, so no second one is started and
    // this call's delay is not used. Pieces of 5 and 3 in the same removal show a single "+8".
    if (getActionByTag(s_nAddedStepsTag)) {
        return;
    }
    eng::Action* announcement = eng::Sequence::create(
        eng::DelayTime::create(delay), eng::CallFunc::create([this]() { announceAddedSteps(); }), nullptr);
    if (announcement) {
        // The tag is what the test above looks for; without it each piece would start its own
        // announcement.
        announcement->setTag(s_nAddedStepsTag);
        runAction(announcement);
    }
}

void GameWidget_Chessboard::announceAddedSteps() {
    if (m_nAddedSteps > 0) {
        Vesk_App::getInstance()->postNotify(s_szShowStepChange, "+" + decimal(m_nAddedSteps), true);
        // Reset after posting, so the next announcement counts from zero.
        m_nAddedSteps = 0;
    }
}
