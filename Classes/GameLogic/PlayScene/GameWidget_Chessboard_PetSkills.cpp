// The pet's skill on the board: the model chooses the targets and starts
// their removals; one effect per target flies from the pet slot's mouth
// point to its cell in 1.0 s, and the round plays when they arrive.

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_PetUsingSkillInfo.h"
#include "GameLogic/PlayScene/GameConfig_PlayAssets.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "Vesk/Vesk_App.h"
#include "core/EaseSineOut.h"
#include "core/MoveTo.h"
#include "core/RemoveSelf.h"
#include "core/Sequence.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureData.h"

namespace {

constexpr float kPetShotSeconds = 1.0f;

}  // namespace

bool GameWidget_Chessboard::petUsingSkills(int petId, int skill, int slot) {
    GameModel_Chessboard* board = getModel();
    if (!board) {
        setGameOperatingMode(true);
        return false;
    }
    board->clearPlayerStepInfo();
    const GameModel_PetUsingSkillInfo result = board->pet_usingSkill(petId, skill);
    if (!result.hasTargets()) {
        // The caller may have locked the board for the skill.
        setGameOperatingMode(true);
        return false;
    }
    Vesk_App::getInstance()->effect_play(GameConfig_PlayAssets::s_szPetSkillSound, false);
    // A slot without a mouth point shows no shots; the removals still play.
    const bool hasMouth = slot >= 0 && static_cast<size_t>(slot) < m_vPetMouthPoints.size();
    const std::string movement = GameConfig_PlayAssets::petSkillMovement(petId);
    for (const GameModel_PetSkillInfo& target : result.m_vTargets) {
        if (!hasMouth) {
            break;
        }
        eng::Armature* shot = eng::Armature::create(GameConfig_PlayAssets::petSkillArmature(petId));
        if (!shot) {
            continue;
        }
        const eng::AnimationData* data = shot->getAnimation()->getAnimationData();
        if (data && data->getMovement(movement)) {
            shot->getAnimation()->play(movement);
        }
        shot->setPosition(m_vPetMouthPoints[static_cast<size_t>(slot)]);
        addChild(shot, s_nFlightZ);
        shot->runAction(eng::Sequence::create(
            eng::EaseSineOut::create(eng::MoveTo::create(kPetShotSeconds, getItemPos(target.m_nX, target.m_nY))),
            eng::RemoveSelf::create(), nullptr));
    }
    scheduleChainStep(kPetShotSeconds, [this](eng::Node*) { playerActiveRemovePiece(); });
    return true;
}
