// The level map's unlock sequence for a newly opened level (with the pet
// show of level 31) and the animated decorations of "map_ani.xml".

#include <tinyxml2.h>

#include <cstdlib>

#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "Guide/GuideObjEnum.h"
#include "Guide/GuideScene.h"
#include "Scenes/Map/MapScene.h"
#include "Scenes/Map/buttonSprite.h"
#include "Scenes/Pet/MyPetNodeData.h"
#include "Scenes/Pet/PetNode.h"
#include "UI/Shader.h"
#include "Vesk/Vesk_App.h"
#include "base/Log.h"
#include "core/CallFunc.h"
#include "core/DelayTime.h"
#include "core/Layer.h"
#include "core/MoveTo.h"
#include "core/ScaleTo.h"
#include "core/Sequence.h"
#include "core/Spawn.h"
#include "platform/FileUtils.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"

namespace {

constexpr const char* kUnlockSound = "fx_7";
constexpr const char* kEffectFile = "common_level_fx_1.ExportJson";
constexpr const char* kEffectName = "common_level_fx_1";
constexpr const char* kEffectMovement = "1_0_1";
constexpr float kEffectRight = 5.0f;
constexpr float kEffectAbove = 30.0f;
// This offset and kMarkerAbove are measured from the button's own position, while the effect's
// offsets start from its top middle.
constexpr float kHeadAbove = 100.0f;
constexpr float kMarkerAbove = 5.0f;
constexpr int kBlockerZ = 100;
// The pet flies to the middle (300 higher on a tall screen), 50 left of
// the map's middle and 70 under the target.
constexpr float kTallRaise = 300.0f;
constexpr float kPetLeft = 50.0f;
constexpr float kPetBelow = 70.0f;
constexpr int kPetGuide = 16;
constexpr float kPetDialogDelay = 0.3f;

}  // namespace

// Starts the unlock sequence at most once per pending unlock. Levels count from 1 and buttons from
// 0, so level 31 uses button 30; a level outside the button list returns before the lookup and
// leaves the unlock pending.
void MapScene::moveSprite(float /*seconds*/) {
    if (!m_bUnlockPending || m_nCurrentLevel < 1 || m_nCurrentLevel > static_cast<int>(m_vButtons.size())) {
        return;
    }
    const eng::Vec2 at = m_vButtons[static_cast<size_t>(m_nCurrentLevel - 1)]->getPosition();
    setAniPos(eng::Vec2(at.x, at.y + kMarkerAbove));
    // The head icon travels, rests, and only then does unLockTrue open the button, while the
    // marker is placed at once. For a button at (200, 500) the marker goes to y 505 and the head
    // to y 600. unLockTrue looks the button up again without a range check, so m_nCurrentLevel
    // must still be valid by then.
    m_pHeadIcon->runAction(eng::Sequence::create(
        eng::MoveTo::create(kHeadMoveSeconds, eng::Vec2(at.x, at.y + kHeadAbove)),
        eng::DelayTime::create(kBeforeUnlockSeconds), eng::CallFunc::create([this]() { unLockTrue(); }), nullptr));
    // Both flags are cleared as the sequence starts, not when it ends. Otherwise another call
    // during the head's move would start a second sequence.
    m_bUnlockPending = false;
    LevelComponent::getInstance()->clearUnlockPending();
    createTopMaskLayer(kUnlockBlockSeconds);
}

void MapScene::unLockTrue() {
    buttonSprite* button = m_vButtons[static_cast<size_t>(m_nCurrentLevel - 1)];
    button->setUnlock(true);
    Vesk_App::getInstance()->effect_play(kUnlockSound, false);
    // The armature data has to be registered before create can find the armature by its name.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kEffectFile);
    // An effect that is still present is kept; finishUnlock sets the pointer back to null, so the
    // next unlock builds a new one.
    if (m_pUnlockEffect == nullptr) {
        m_pUnlockEffect = eng::Armature::create(kEffectName);
        if (m_pUnlockEffect != nullptr) {
            const eng::Size size = button->getContentSize();
            // The effect becomes a child of the button, so this is in the button's own
            // coordinates: a button of 100 by 80 puts it at (55, 110).
            m_pUnlockEffect->setPosition(eng::Vec2(size.width / 2.0f + kEffectRight, size.height + kEffectAbove));
            button->addChild(m_pUnlockEffect);
            m_pUnlockEffect->getAnimation()->play(kEffectMovement, -1, 0);
        }
    }
    // The delay runs on the scene and not on the effect, so the sequence reaches finishUnlock even
    // when the armature could not be created.
    runAction(eng::Sequence::create(eng::DelayTime::create(kEffectSeconds),
                                    eng::CallFunc::create([this, button]() { finishUnlock(button); }), nullptr));
}

// Takes the effect down and picks one of two endings: the level dialog after a short delay, or the
// pet show, which opens the dialog itself when no guide takes over.
void MapScene::finishUnlock(buttonSprite* /*button*/) {
    if (m_pUnlockEffect != nullptr) {
        m_pUnlockEffect->getAnimation()->stop();
        m_pUnlockEffect->removeFromParent();
        m_pUnlockEffect = nullptr;
    }
    // The show needs both the level and a pet node. At kPetLevel without a pet the ordinary ending
    // runs, so the dialog still opens.
    if (m_nCurrentLevel != kPetLevel || m_pLevelPet == nullptr) {
        setAniVibsible(true);
        // A copy, so the dialog opens for the level just unlocked even if m_nCurrentLevel changes
        // during the delay.
        const int level = m_nCurrentLevel;
        runAction(eng::Sequence::create(eng::DelayTime::create(kDialogAfterFinishSeconds),
                                        eng::CallFunc::create([this, level]() { choiceLevel(this, level); }), nullptr));
        return;
    }
    startPetShow();
}

// Puts up the blocker, flies the pet in, changes its look on landing and, after a pause, hands
// over to the guide or to the level dialog. Pet and blocker are left in place on the guide path;
// the other path removes them through endPetShow.
void MapScene::startPetShow() {
    const eng::Size size = getContentSize();
    const bool tall = size.height > size.width;
    // Alpha 0 makes the blocker invisible, so the map stays in full view during the show.
    m_pLevelBlocker = Shader::create(eng::Color4B(0, 0, 0, 0));
    m_pLevelBlocker->setContentSize(size);
    m_pLevelBlocker->setPosition(eng::Vec2(size.width / 2.0f, size.height / 2.0f));
    addChild(m_pLevelBlocker, kBlockerZ);

    const eng::Vec2 target =
        pointConversion(m_pMapLayer, eng::Vec2(size.width / 2.0f, size.height / 2.0f + (tall ? kTallRaise : 0.0f)));
    const float scale = tall ? kPetScaleTall : kPetScaleWide;
    // Only y comes from the converted target; x is taken from the map layer's own width. With a
    // layer 640 wide and target.y at 500 the pet lands at (270, 430).
    const eng::Vec2 landing(m_pMapLayer->getContentSize().width / 2.0f - kPetLeft, target.y - kPetBelow);
    // Move and scale share one duration and run together, so the pet reaches its place and its
    // final size at the same moment, and the next step starts only then.
    m_pLevelPet->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(kPetFlightSeconds, landing),
                           eng::ScaleTo::create(kPetFlightSeconds, scale), nullptr),
        eng::CallFunc::create([this]() {
            // This record is made up for the display: the pet appears as owned at level 1 without
            // a look at the player's data.
            MyPetNodeData pet;
            pet.petId = kPetId;
            pet.level = 1;
            pet.owned = true;
            m_pLevelPet->updatePetAni(pet);
        }),
        eng::DelayTime::create(kPetShowSeconds), eng::CallFunc::create([this]() {
            setAniVibsible(true);
            if (GuideScene::showGuideScene(this, kPetGuide, GuideObjEnum_Map)) {
                m_bTouchEnabled = true;
                return;
            }
            // Without the guide the show ends here: the blocker would
            // otherwise cover the level dialog.
            runAction(eng::Sequence::create(eng::DelayTime::create(kPetDialogDelay), eng::CallFunc::create([this]() {
                                                endPetShow();
                                                choiceLevel(this, kPetLevel);
                                            }),
                                            nullptr));
        }),
        nullptr));
}

// Each pointer is tested and then cleared, so a repeated call does nothing. Called in mid-show,
// stopping the pet's actions also drops the steps of startPetShow that have not run yet.
void MapScene::endPetShow() {
    if (m_pLevelPet != nullptr) {
        m_pLevelPet->stopAllActions();
        m_pLevelPet->removeFromParent();
        m_pLevelPet = nullptr;
    }
    if (m_pLevelBlocker != nullptr) {
        m_pLevelBlocker->removeFromParent();
        m_pLevelBlocker = nullptr;
    }
}

// Returns position and animation name in document order. errorId receives the tinyxml2 result,
// where success is 0, the value initBgAni tests for; on a parse error, which includes empty text,
// the list is empty.
std::vector<std::pair<eng::Vec2, std::string>> MapScene::parseDecorations(const std::string& text, int& errorId) {
    std::vector<std::pair<eng::Vec2, std::string>> decorations;
    tinyxml2::XMLDocument document;
    errorId = static_cast<int>(document.Parse(text.c_str(), text.size()));
    if (errorId != tinyxml2::XML_SUCCESS) {
        return decorations;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* element = root != nullptr ? root->FirstChildElement("Ani") : nullptr;
    // Only the starting element is looked up as "Ani"; the walk then takes each following sibling
    // element, whatever its name.
    for (; element != nullptr; element = element->NextSiblingElement()) {
        const tinyxml2::XMLElement* x = element->FirstChildElement("x");
        // Only x is found by name. The y and the name are simply the next two elements, so their
        // order in the file matters.
        const tinyxml2::XMLElement* y = x != nullptr ? x->NextSiblingElement() : nullptr;
        const tinyxml2::XMLElement* name = y != nullptr ? y->NextSiblingElement() : nullptr;
        if (name == nullptr) {
            ENG_LOG_WARN("initBgAni: decoration on line %d lacks its x, y and name; skipped", element->GetLineNum());
            continue;
        }
        const auto number = [](const tinyxml2::XMLElement* e) {
            const char* t = e->GetText();
            // atoi keeps whole numbers only: "12.7" becomes 12, and text that is no number becomes
            // 0, like an element without text.
            return t != nullptr ? static_cast<float>(std::atoi(t)) : 0.0f;
        };
        const char* animation = name->GetText();
        // A std::string must not be built from a null pointer, so a name without text becomes an
        // empty one, which initBgAni skips.
        decorations.emplace_back(eng::Vec2(number(x), number(y)), animation != nullptr ? animation : "");
    }
    return decorations;
}

void MapScene::initBgAni() {
    const std::string text = eng::FileUtils::getInstance()->getStringFromFile(kDecorationFile);
    int errorId = 0;
    const auto decorations = parseDecorations(text, errorId);
    if (errorId != 0) {
        ENG_LOG_ERROR("initBgAni errorid: %d", errorId);
        return;
    }
    for (const auto& [position, name] : decorations) {
        // A decoration without a name or without armature data is passed over, and the remaining
        // ones are still placed.
        eng::Armature* decoration = name.empty() ? nullptr : eng::Armature::create(name);
        if (decoration == nullptr) {
            continue;
        }
        decoration->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
        decoration->setPosition(position);
        m_pMapLayer->addChild(decoration);
        decoration->getAnimation()->playWithIndex(0);
        // The list holds just the decorations that were really added to the map layer.
        m_vDecorations.push_back(decoration);
    }
}
