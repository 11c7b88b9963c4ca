/*
 * Assembles a pet figure from an armature and, depending on the style, a shadow, a plinth and an
 * energy bar, and drives its animation and skill energy. updatePetAni is the entry for a new pet
 * or level: it swaps the animation files and armature, creates parts still lacking and lays them
 * out. m_nCurrentAni links the rest: playAni turns it into a movement name, playNextAni advances
 * it, and the armature's callbacks read it or return it to the stand. A skill starts in
 * usePetSkill, but its effect runs later, when the movement sends its "mouth" frame event.
 */
#include "GameLogic/PlayScene/GameWidget_PetAni.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/PetConfigData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameModel.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/CallFunc.h"
#include "core/DelayTime.h"
#include "core/RemoveSelf.h"
#include "core/Sequence.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/LoadingBar.h"

namespace {

const char* const kAniFolder = "play_ani.bundle/";
const char* const kFxPicture = "play_ani.bundle/ani_fx_2.png";
const char* const kFxSheet = "play_ani.bundle/ani_fx_2.plist";
const char* const kFullChargeFx = "pet_fx_ex_1";
const char* const kFullChargeMovement = "1_0_2";
const char* const kAppearMovement = "1_0_1";
const char* const kFullSound = "fx_51";
const char* const kEventMouthPoint = "mouth0";
const char* const kEventMouth = "mouth";
constexpr float kSkillFollowUpDelay = 0.5f;
constexpr float kAppearSeconds = 0.5f;
constexpr int kShadowOpacity = 128;

// Where the parts of a figure stand, by style; x is the figure's middle.
struct StyleLayout {
    float width, height;
    float petY, shadowY, barY;
};
// The row index is the style. In style 3, for example, the pet stands at y 50, its shadow at 55
// and the bar at 20, all at x 230 / 2 = 115.
constexpr StyleLayout kStyles[GameWidget_PetAni::kStyleCount] = {
    {160, 170, 0, 0, 0},
    {160, 170, 0, 5, 0},
    {230, 240, 50, 55, 0},
    {230, 240, 50, 55, 20},
};

bool hasPlinth(int style) { return style == 2 || style == 3; }
bool hasEnergyBar(int style) { return style == 3; }

// A number in at least two digits, "04".
std::string twoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string numbered(const char* prefix, int n, const char* suffix) { return prefix + std::to_string(n) + suffix; }

// "<pet>_<look>": the armature is "play_pet_" and that, its movements that
// and "_<n>".
std::string petLookKey(int petId, int look) { return twoDigits(petId) + "_" + twoDigits(look); }
std::string petArmatureName(int petId, int look) { return "play_pet_" + petLookKey(petId, look); }

eng::Sprite* frameSprite(const std::string& name) {
    return Vesk_UI_Helper::createSprite(name, Vesk_UI_Helper::kSpriteFromFrame);
}

}  // namespace

GameWidget_PetAni* GameWidget_PetAni::createPet(int petId, int level, int style, bool playNow) {
    if (petId < 0) {
        return nullptr;
    }
    GameWidget_PetAni* figure = create();
    if (figure == nullptr) {
        return nullptr;
    }
    // The style has to be set before updatePetAni, which picks the parts and the layout by it.
    figure->m_nStyle = style;
    figure->updatePetAni(petId, level, playNow);
    return figure;
}

bool GameWidget_PetAni::init() {
    if (!eng::Node::init()) {
        return false;
    }
    // The anchor at the middle of the lower edge makes the figure stand on the position its owner
    // gives it.
    setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    return true;
}

// Integer division pairs the levels: (3 + 1) / 2 and (4 + 1) / 2 are both 2. Level 0, the value
// before the first update, gives look 0, so a first update to level 1 or higher counts as a change
// of look.
int GameWidget_PetAni::getAniIdByLevel(int level) { return (level + 1) / 2; }

void GameWidget_PetAni::updatePetAni(int petId, int level, bool playNow) {
    m_bPlayNow = playNow;
    const int newLook = getAniIdByLevel(level);
    // Taken before m_nPetLevel is overwritten, since the comparison below needs the look still on
    // screen.
    const int oldLook = getAniIdByLevel(m_nPetLevel);
    if (const PetConfigData* pet = GameData::getInstance()->getPetById(petId)) {
        // An id that the pet table does not know leaves the previous capacity in place.
        m_nPetSpMax = pet->getMaxSpByLevel(level);
    }
    if (petId != m_nPetId || newLook != oldLook) {
        if (m_nPetId > 0) {
            // The file names are built from the stored id and level, so the old files must be
            // unregistered before the new values are stored. On the first call the id is still 0
            // and there is nothing to unregister.
            addOrRemoveResAboutPet(false);
        }
        m_nPetId = petId;
        m_nPetLevel = level;
        // Without this reset, playAni(kAniStand) would take the stand as already current and leave
        // the new armature without a movement.
        m_nCurrentAni = -1;
        if (m_pArmature != nullptr) {
            m_pArmature->removeFromParent();
            m_pArmature = nullptr;
        }
        // Runs after the new id and level are stored, which name the files, and before the
        // armature is created, which needs their data.
        addOrRemoveResAboutPet(true);
        m_pArmature = eng::Armature::create(petArmatureName(petId, newLook));
        if (m_pArmature != nullptr) {
            eng::ArmatureAnimation* animation = m_pArmature->getAnimation();
            animation->setMovementEventCallFunc(this, ENG_MOVEMENTEVENT_SELECTOR(GameWidget_PetAni::movementCallback));
            animation->setFrameEventCallFunc(this, ENG_FRAMEEVENT_SELECTOR(GameWidget_PetAni::frameCallback));
            addChild(m_pArmature, 1);
        }
        m_fPetSp = 0.0f;
    } else if (level != m_nPetLevel) {
        // A level within the same look, such as 3 to 4, keeps the armature, its movement and the
        // collected energy.
        m_nPetLevel = level;
    }
    createPlinth();
    createShadow();
    createEnergyBar();
    layoutByStyle();
    updatePetScale(kPetScale);
    if (m_bPlayNow && m_pArmature != nullptr) {
        playAni(kAniStand);
    }
}

void GameWidget_PetAni::createPlinth() {
    const GameModel_Chessboard* board = GameModel_Chessboard::csp_instance;
    // The plinth is made once and kept, so its picture stays that of the scene found at that time.
    // Outside a board there is none, even for a style that has one.
    if (m_pPlinth != nullptr || !hasPlinth(m_nStyle) || board == nullptr) {
        return;
    }
    // Arena and dream boards use plinth 1, as does a board without a GameModel; otherwise the map
    // id selects the scene.
    int scene = 1;
    if (!board->isArenaMode() && !board->isDreamMode() && GameModel::csp_instance != nullptr) {
        scene = GameModel::csp_instance->getBattleSceneIdByMapID(board->getMapId());
    }
    m_pPlinth = frameSprite(numbered("pet_dizuo_", scene, ".png"));
    if (m_pPlinth != nullptr) {
        m_pPlinth->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        addChild(m_pPlinth, 0);
    }
}

void GameWidget_PetAni::createShadow() {
    if (m_pShadow != nullptr || m_nStyle < 1) {
        return;
    }
    m_pShadow = frameSprite("zd_dizuo_touying.png");
    if (m_pShadow != nullptr) {
        m_pShadow->setOpacity(kShadowOpacity);
        addChild(m_pShadow, 0);
    }
}

void GameWidget_PetAni::createEnergyBar() {
    if (!hasEnergyBar(m_nStyle)) {
        return;
    }
    if (m_pEnergyBar == nullptr) {
        eng::ui::LoadingBar* bar = eng::ui::LoadingBar::create();
        eng::Sprite* background = frameSprite("pet_bar_bg.png");
        // Both pieces are needed. The bar, its icon and later the full-charge effect hang on the
        // background, so moving or hiding the background takes them along.
        if (bar != nullptr && background != nullptr) {
            const eng::Size size = background->getContentSize();
            bar->setPosition(size.width / 2, size.height / 2);
            background->addChild(bar);
            addChild(background, 2);
            m_pEnergyBar = bar;
            m_pBarBackground = background;
            if (m_pBarIcon == nullptr) {
                m_pBarIcon = frameSprite("icon_tilitb.png");
                if (m_pBarIcon != nullptr) {
                    m_pBarIcon->setScale(0.5f);
                    m_pBarIcon->setPosition(-12, size.height / 2 + 2);
                    background->addChild(m_pBarIcon, 2);
                }
            }
        }
    }
    if (m_pEnergyBar != nullptr) {
        // Loaded on every call and not just at creation, because the picture depends on the pet:
        // pet 4 uses "pet_bar_4.png".
        m_pEnergyBar->loadTexture(numbered("pet_bar_", m_nPetId, ".png"), eng::ui::TextureResType::PLIST);
        m_pEnergyBar->setPercent(0);
    }
}

void GameWidget_PetAni::layoutByStyle() {
    // A style outside the table takes the nearest row, so 7 is laid out like 3; the tests for
    // plinth and bar use the unclamped style, and 7 gets neither.
    const StyleLayout& layout = kStyles[std::clamp(m_nStyle, 0, kStyleCount - 1)];
    setContentSize(eng::Size(layout.width, layout.height));
    const float middle = layout.width / 2;
    if (m_pArmature != nullptr) {
        m_pArmature->setPosition(middle, layout.petY);
    }
    if (m_pShadow != nullptr) {
        m_pShadow->setPosition(middle, layout.shadowY);
    }
    if (m_pPlinth != nullptr) {
        m_pPlinth->setPosition(middle, 0);
    }
    if (m_pBarBackground != nullptr) {
        m_pBarBackground->setPosition(middle, layout.barY);
    }
}

void GameWidget_PetAni::addOrRemoveResAboutPet(bool load) {
    const std::string petFile = kAniFolder + petArmatureName(m_nPetId, getAniIdByLevel(m_nPetLevel)) + ".ExportJson";
    // The id is not padded here, unlike in the armature name: pet 4 has "pet_fx_4.ExportJson" but
    // "play_pet_04_02.ExportJson".
    const std::string skillFile = kAniFolder + numbered("pet_fx_", m_nPetId, ".ExportJson");
    eng::ArmatureDataManager* armatures = eng::ArmatureDataManager::getInstance();
    if (load) {
        armatures->addArmatureFileInfo(petFile);
        armatures->addArmatureFileInfo(kFxPicture, kFxSheet, skillFile);
        armatures->addArmatureFileInfo(kFxPicture, kFxSheet, std::string(kAniFolder) + kFullChargeFx + ".ExportJson");
    } else {
        // The full-charge file is left registered because it does not depend on the pet; the bar's
        // flare and the appear effect of any figure use it.
        armatures->removeArmatureFileInfo(petFile);
        armatures->removeArmatureFileInfo(skillFile);
    }
}

void GameWidget_PetAni::playAni(int n) {
    if (m_pArmature == nullptr || n == m_nCurrentAni) {
        return;
    }
    // Cancels a follow-up that playNextAni has scheduled, which would otherwise restart the
    // current movement after its delay.
    stopAllActions();
    m_nCurrentAni = n;
    playAni();
}

void GameWidget_PetAni::playAni() {
    if (m_pArmature == nullptr) {
        return;
    }
    stopAllActions();
    // The skill and the reaction share movement 01. m_nCurrentAni keeps its own value, and that is
    // how frameCallback tells a skill from a reaction.
    const int number = m_nCurrentAni == kAniSkill ? 1 : m_nCurrentAni;
    const std::string movement = petLookKey(m_nPetId, getAniIdByLevel(m_nPetLevel)) + "_" + twoDigits(number);
    eng::ArmatureAnimation* animation = m_pArmature->getAnimation();
    const eng::AnimationData* data = animation->getAnimationData();
    // A look without this movement keeps playing what it already plays, although m_nCurrentAni has
    // changed.
    if (data == nullptr || data->getMovement(movement) == nullptr) {
        return;
    }
    animation->stop();
    // Just the stand loops. The other movements run once, so that their COMPLETE event can bring
    // the figure back to the stand through movementCallback.
    animation->play(movement, -1, m_nCurrentAni == kAniStand ? 1 : 0);
}

void GameWidget_PetAni::playNextAni(float delay) {
    if (m_pArmature == nullptr || m_nCurrentAni == kAniStand) {
        return;
    }
    int next = -1;
    if (m_nCurrentAni == kAniSkill) {
        next = kAniAfterSkill;
    } else if (m_nCurrentAni == kAniReaction) {
        next = kAniAfterReaction;
    }
    if (next < 0) {
        return;
    }
    // The number changes now but the picture only after the delay, so the running movement can
    // finish its gesture. A second call in between finds no follow-up for 2 or 3 and returns.
    m_nCurrentAni = next;
    runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create([this]() { playAni(); })));
}

// With a capacity of 0 this holds even at energy 0, so such a pet can use its skill at any time.
bool GameWidget_PetAni::isSpFull() const { return m_fPetSp >= static_cast<float>(m_nPetSpMax); }

void GameWidget_PetAni::addPetSp(float amount) {
    // A capacity of 0 or less (a level beyond the pet table) holds nothing
    // and counts as full.
    const float capacity = static_cast<float>(std::max(m_nPetSpMax, 0));
    // The capacity is kept at 0 or above because std::clamp requires its lower bound not to exceed
    // the upper one. With 15 of 20 stored, adding 10 gives 20; a negative amount stops at 0.
    m_fPetSp = std::clamp(m_fPetSp + amount, 0.0f, capacity);
    updatePetEnergyProgress();
}

void GameWidget_PetAni::clearPetSp() {
    m_fPetSp = 0.0f;
    updatePetEnergyProgress();
}

void GameWidget_PetAni::updatePetEnergyProgress() {
    if (m_pEnergyBar == nullptr) {
        return;
    }
    const bool full = isSpFull();
    // 15 of 20 gives 75 percent; a capacity of 0 or less is drawn as a full bar and avoids the
    // division.
    m_pEnergyBar->setPercent(m_nPetSpMax > 0 ? m_fPetSp * 100.0f / static_cast<float>(m_nPetSpMax) : 100.0f);
    if (full) {
        if (m_pFullChargeFx == nullptr && m_pBarBackground != nullptr) {
            m_pFullChargeFx = eng::Armature::create(kFullChargeFx);
            if (m_pFullChargeFx != nullptr) {
                const eng::Size size = m_pBarBackground->getContentSize();
                m_pFullChargeFx->setPosition(size.width / 2, size.height / 2);
                m_pBarBackground->addChild(m_pFullChargeFx);
            }
        }
        if (m_pFullChargeFx == nullptr) {
            return;
        }
        m_pFullChargeFx->setVisible(true);
        // More energy may arrive while the bar is already full; as long as the flare is playing,
        // the notification and the sound are not repeated.
        if (!m_pFullChargeFx->getAnimation()->isPlaying()) {
            m_pFullChargeFx->getAnimation()->play(kFullChargeMovement);
            Vesk_App* app = Vesk_App::getInstance();
            app->postNotify(s_szSpFull, std::to_string(m_nPetId), true);
            app->effect_play(kFullSound, false);
        }
    } else if (m_pFullChargeFx != nullptr) {
        // Stopping the flare as well as hiding it makes the next full charge pass the isPlaying
        // test and announce itself again.
        m_pFullChargeFx->getAnimation()->stop();
        m_pFullChargeFx->setVisible(false);
    }
}

bool GameWidget_PetAni::usePetSkill(const std::function<void()>& callback) {
    if (!isSpFull()) {
        showBuySpDialog();
        return false;
    }
    // playAni(n) returns early when the skill is already current, so pending actions are cancelled
    // here in either case.
    stopAllActions();
    playAni(kAniSkill);
    m_fPetSp = 0.0f;
    // The callback waits for the "mouth" event in frameCallback; a further call before that event
    // replaces it.
    m_fnSkill = callback;
    updatePetEnergyProgress();
    return true;
}

void GameWidget_PetAni::showBuySpDialog() {}

void GameWidget_PetAni::updatePetScale(float scale) {
    if (m_pArmature != nullptr) {
        m_pArmature->setScale(scale);
    }
    if (m_pShadow != nullptr) {
        m_pShadow->setScale(scale);
    }
}

void GameWidget_PetAni::hidePetAndProgressBar(bool hide, bool effect) {
    // Visibility changes only when the pet, bar and shadow all exist, which in practice means
    // style 3; smaller figures stay as they are. The plinth follows just on a dream board and
    // otherwise remains standing.
    if (m_pArmature != nullptr && m_pBarBackground != nullptr && m_pShadow != nullptr) {
        m_pArmature->setVisible(!hide);
        m_pBarBackground->setVisible(!hide);
        m_pShadow->setVisible(!hide);
        if (m_pBarIcon != nullptr) {
            m_pBarIcon->setVisible(!hide);
        }
        const GameModel_Chessboard* board = GameModel_Chessboard::csp_instance;
        if (board != nullptr && board->isDreamMode() && m_pPlinth != nullptr) {
            m_pPlinth->setVisible(!hide);
        }
    }
    if (!hide && effect && m_pArmature != nullptr) {
        eng::Armature* appear = eng::Armature::create(kFullChargeFx);
        if (appear != nullptr) {
            appear->getAnimation()->play(kAppearMovement, -1, 0);
            appear->setPosition(0, 100);
            // As a child of the armature the effect shares its position and scale; it is removed
            // after 0.5 s whether or not its movement has ended.
            m_pArmature->addChild(appear, 100);
            appear->runAction(eng::Sequence::create(eng::DelayTime::create(kAppearSeconds), eng::RemoveSelf::create()));
        }
    }
}

void GameWidget_PetAni::addTouchEvent(const std::function<void(GameWidget_PetAni*)>& callback) {
    m_fnTouch = callback;
    // The old button goes first, so repeated calls leave one hit area and one listener.
    if (m_pHitButton != nullptr) {
        m_pHitButton->removeFromParent();
        m_pHitButton = nullptr;
    }
    m_pHitButton = eng::ui::Button::create("btn_wenhao.png", "", "", eng::ui::TextureResType::PLIST);
    if (m_pHitButton == nullptr) {
        return;
    }
    const eng::Size size = getContentSize();
    m_pHitButton->setOpacity(0);
    // Makes the button keep the size set below instead of taking that of its picture.
    m_pHitButton->ignoreContentAdaptWithSize(false);
    m_pHitButton->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    // The area is 25 narrower on either side than the figure, for example 180 x 240 in style 3. It
    // is measured once, so a later change of the content size needs another call.
    m_pHitButton->setContentSize(eng::Size(size.width - 50, size.height));
    m_pHitButton->setPosition(eng::Vec2(size.width / 2, 0));
    m_pHitButton->addTouchEventListener([this](eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED && m_fnTouch) {
            m_fnTouch(this);
        }
    });
    addChild(m_pHitButton);
}

bool GameWidget_PetAni::isPetVisible() const { return m_pArmature != nullptr && m_pArmature->isVisible(); }

void GameWidget_PetAni::movementCallback(eng::Armature* /*armature*/, eng::MovementEventType type,
                                         const std::string& movement) {
    if (type != eng::MovementEventType::COMPLETE) {
        return;
    }
    std::vector<std::string> pieces;
    Vesk_Helper::string_split(movement, pieces, "_");
    const int number = pieces.empty() ? 0 : Vesk_Helper::string_atoi(pieces.back(), 0);
    // The end of movement 01 does not lead to the stand, because playNextAni supplies what follows
    // it. A name such as "04_02_03" ends in 3 and returns the figure to the stand.
    if (number == 0 || number == 1) {
        return;
    }
    playAni(kAniStand);
}

void GameWidget_PetAni::frameCallback(eng::Bone* bone, const std::string& event, int /*originFrame*/,
                                      int /*currentFrame*/) {
    if (bone != nullptr && bone->getWorldInfo() != nullptr && m_pArmature != nullptr) {
        const eng::BoneWorldInfo* world = bone->getWorldInfo();
        // Updated on every frame event that comes with a bone, not just "mouth0", so
        // getPetMouthPoint gives the latest such position. The bone's coordinates are relative to
        // the armature and are turned into world coordinates here.
        m_mouthPoint = m_pArmature->convertToWorldSpaceAR(eng::Vec2(world->x, world->y));
    }
    if (m_fnMouthPoint && event == kEventMouthPoint) {
        m_fnMouthPoint(m_mouthPoint);
    }
    // The check of the current animation matters because a reaction plays the same movement and
    // can send the same event.
    if (m_fnSkill && m_nCurrentAni == kAniSkill && event == kEventMouth) {
        // Taken out first: the skill may start another one on this figure.
        const std::function<void()> skill = std::move(m_fnSkill);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly; a
        // second "mouth" event then cannot run the same skill again.
        m_fnSkill = nullptr;
        skill();
        // Makes animation 3 current at once and shows it 0.5 s later; when that movement
        // completes, movementCallback returns to the stand.
        playNextAni(kSkillFollowUpDelay);
    }
}
