/*
 * Shows one pet as a tappable figure, under ice while it is not owned, or with a light when its
 * next feeding is affordable. initWithData builds the parts once, and updatePetAni brings them in
 * line with a newer record, also each time the node enters the tree. A pet that has become owned
 * is thawed by a timed sequence, and m_pIce together with m_bThawing tells how far that has come.
 * The steps read m_data when they run, so a record that arrives during the thaw is the one shown.
 */
#include "Scenes/Pet/PetNode.h"

#include <new>

#include "GameData/GameData.h"
#include "GameData/PetConfigData.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "Scenes/Pet/PetPrices.h"
#include "Vesk/Vesk_App.h"
#include "core/CallFunc.h"
#include "core/DelayTime.h"
#include "core/Sequence.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "ui/Button.h"

namespace {

constexpr const char* kIceArmature = "pet_bingdong";
constexpr const char* kIceStill = "pet_bingdong";
constexpr const char* kIceShimmer = "pet_bingdong_01";
constexpr const char* kLightArmature = "ani_petlight";
constexpr const char* kLightMovement = "ani_petlight_1";
constexpr const char* kHitFrame = "icon_yinbi1.png";
// The ice and the light sit this far below the figure's centre.
constexpr float kEffectDrop = 20.0f;

// A level of 0 (a pet not owned) is shown as level 1.
MyPetNodeData stored(const MyPetNodeData& data) {
    MyPetNodeData record = data;
    if (record.level == 0) {
        record.level = 1;
    }
    return record;
}

}  // namespace

// The node joins the autorelease pool only after a successful initialisation; a failed one is
// deleted here and the caller gets null.
PetNode* PetNode::create(const MyPetNodeData& data) {
    auto* node = new (std::nothrow) PetNode();
    if (node != nullptr && node->initWithData(data)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

PetNode::~PetNode() { m_callback = nullptr; }

bool PetNode::initWithData(const MyPetNodeData& data) {
    if (!init()) {
        return false;
    }
    // The centre is therefore (45, 55), and the ice and the light stand at (45, 35).
    setContentSize(eng::Size(90, 110));
    // Registered by the pet house; a figure shown elsewhere registers them
    // itself (registering again keeps the first registration).
    eng::ArmatureDataManager* armatures = eng::ArmatureDataManager::getInstance();
    for (const char* file : {kIceFile, kLightFile}) {
        if (!armatures->isFileRegistered(file)) {
            armatures->addArmatureFileInfo(file);
        }
    }
    m_data = stored(data);
    const eng::Size size = getContentSize();
    const eng::Vec2 centre(size.width / 2.0f, size.height / 2.0f);

    m_pHitButton = eng::ui::Button::create(kHitFrame, "", "", eng::ui::TextureResType::PLIST);
    m_pHitButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_pHitButton->setPosition(centre);
    // The button is drawn fully transparent and serves purely as the touch area.
    m_pHitButton->setOpacity(0);
    m_pHitButton->setScale9Enabled(true);
    // Larger than the node, so taps count up to 15 beyond its sides and 20 beyond its top and
    // bottom.
    m_pHitButton->setContentSize(eng::Size(120, 150));
    m_pHitButton->addTouchEventListener([this](eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED && m_callback) {
            // The callback gets the record as it is at the tap, not the one the node was created
            // with.
            m_callback(this, m_data);
        }
    });
    addChild(m_pHitButton, 0);

    m_pPetAni = GameWidget_PetAni::createPet(m_data.petId, m_data.level, 1, false);
    // Without a figure the creation fails, which is why showAnimated can use m_pPetAni without a
    // check.
    if (m_pPetAni == nullptr) {
        return false;
    }
    m_pPetAni->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_pPetAni->setPosition(centre);
    addChild(m_pPetAni, 1);
    m_pPetAni->updatePetScale(1.0f);

    const PetConfigData* row = GameData::getInstance()->getPetById(m_data.petId);
    const eng::Vec2 effectAt(centre.x, centre.y - kEffectDrop);
    if (!m_data.owned) {
        m_pIce = eng::Armature::create(kIceArmature);
        if (m_pIce != nullptr) {
            m_pIce->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            m_pIce->setPosition(effectAt);
            addChild(m_pIce, 2);
            // The shimmer marks a pet whose price the player's macarons cover. This is decided
            // once here; later updates do not choose again between shimmer and still ice.
            if (row != nullptr && PetPrices::coversMacarons(row->m_price)) {
                m_pIce->getAnimation()->play(kIceShimmer, -1, 1);
            } else {
                // Started and stopped at once: the block stands still.
                m_pIce->getAnimation()->play(kIceStill, -1, 0);
                m_pIce->getAnimation()->stop();
            }
        }
        return true;
    }
    showAnimated();
    // Level 3 can still carry the light, level 4 cannot, whatever the balances are.
    if (m_data.level < 4 && PetPrices::canAffordNextFeed(row, m_data.level)) {
        m_pLight = eng::Armature::create(kLightArmature);
        if (m_pLight != nullptr) {
            m_pLight->setPosition(effectAt);
            addChild(m_pLight, 2);
            m_pLight->getAnimation()->play(kLightMovement, -1, 1);
        }
    }
    return true;
}

void PetNode::onEnter() {
    eng::Node::onEnter();
    // Applies the stored record again, so a change made through setPetNodeData while the node was
    // outside the tree takes effect now.
    updatePetAni(m_data);
}

// Only stores the record, with a level of 0 left as it is; updatePetAni does the correction and
// the display.
void PetNode::setPetNodeData(const MyPetNodeData& data) { m_data = data; }

void PetNode::showAnimated() {
    m_pPetAni->updatePetAni(m_data.petId, m_data.level, true);
    m_pPetAni->playAni(GameWidget_PetAni::kAniStand);
    m_pPetAni->updatePetScale(1.0f);
}

// A record of a pet not owned is stored but changes nothing on screen. For an owned one, the ice
// decides between showing the figure at once and thawing it first.
void PetNode::updatePetAni(const MyPetNodeData& data) {
    m_data = stored(data);
    if (!m_data.owned) {
        return;
    }
    if (m_pIce == nullptr) {
        // During a running thaw neither branch applies: the new record is already stored, and a
        // second sequence would play the sounds twice.
        showAnimated();
    } else if (!m_bThawing) {
        thaw();
    }
    dropLightUnlessAffordable();
}

// Needs m_pIce to be set, which updatePetAni has checked. The delays add up: the second sound and
// the figure come kThawFirstSound plus kThawSecondSound after the start, and the ice goes
// kThawIceGone later.
void PetNode::thaw() {
    m_bThawing = true;
    m_pIce->getAnimation()->stop();
    m_pIce->getAnimation()->play(kIceStill, -1, 0);
    // The figure comes back with the record as it stands at that moment.
    runAction(eng::Sequence::create(eng::DelayTime::create(kThawFirstSound),
                                    eng::CallFunc::create([] { Vesk_App::getInstance()->effect_play("fx_48", false); }),
                                    eng::DelayTime::create(kThawSecondSound), eng::CallFunc::create([this] {
                                        Vesk_App::getInstance()->effect_play("fx_49", false);
                                        showAnimated();
                                    }),
                                    eng::DelayTime::create(kThawIceGone), eng::CallFunc::create([this] {
                                        if (m_pIce != nullptr) {
                                            m_pIce->removeFromParent();
                                            // With the pointer null, later updates go straight to
                                            // showAnimated.
                                            m_pIce = nullptr;
                                        }
                                        m_bThawing = false;
                                    }),
                                    nullptr));
}

// Removes the light but does not create one. It stays after a feeding if the macarons left still
// cover the next price and the level is below 4.
void PetNode::dropLightUnlessAffordable() {
    if (m_pLight == nullptr) {
        return;
    }
    const PetConfigData* row = GameData::getInstance()->getPetById(m_data.petId);
    if (m_data.level < 4 && PetPrices::canAffordNextFeed(row, m_data.level)) {
        return;
    }
    m_pLight->getAnimation()->stop();
    m_pLight->removeFromParent();
    m_pLight = nullptr;
}
