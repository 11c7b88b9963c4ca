/*
 * Runs the feeding of one owned pet, from price display to level-up effects. The constructor
 * resolves the pet and its price list, init rejects a pet that was not found, and buildContent
 * fills the layout and adds the figure and the talent panel. The level is shared state: it indexes
 * the price list, and the texts, the red dot and the figure all follow it. Both ways to pay,
 * macarons at once or gold through the popup, meet in upgradeCallBack, which rereads the level and
 * refreshes everything that depends on it.
 */
#include "Scenes/Pet/PetFeedLayer.h"

#include "GameData/GameData.h"
#include "GameData/PetConfigData.h"
#include "GameData/PetData.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "Guide/GuideScene.h"
#include "Scenes/Pet/GoldBuyPetLayer.h"
#include "Scenes/Pet/PetPrices.h"
#include "Scenes/Pet/PetTalentPanel.h"
#include "UI/GameHelper.h"
#include "UI/IntTemplate.h"
#include "UI/PopupFrame.h"
#include "UI/PurchaseViews.h"
#include "UI/Shader.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "base/Log.h"
#include "core/CallFunc.h"
#include "core/CallFuncN.h"
#include "core/DelayTime.h"
#include "core/Sequence.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr int kDimAlpha = 130;
constexpr float kWideHeightShare = 0.75f;
constexpr float kTallRaise = 120.0f;
constexpr float kWideDrop = 20.0f;

constexpr const char* kSection = "pet_feed";
constexpr const char* kFxArmature = "pet_fx_ex_1";
// The talent panel comes in from the bottom edge (tall) or the right one.
constexpr int kEdgeBottom = EDGE_TYEP_BOTTOM;
constexpr int kEdgeRight = EDGE_TYEP_RIGHT;
// From this level on, the info note replaces the controls.
constexpr int kTopLevel = 4;

}  // namespace

// A pet the player does not own leaves m_nPetId at 0, which init takes as the sign to fail;
// m_nRequestedId keeps the asked id for the log line.
PetFeedLayer::PetFeedLayer(const std::string& parameter)
    : PopupView(Rule(kLayoutFile)
                    .dim(kDimAlpha)
                    .tree(1)
                    .wideShare(kWideHeightShare)
                    .raise(kTallRaise, -kWideDrop)
                    .panelAlone()
                    .needsContent()) {
    const int id = Vesk_Helper::string_atoi(parameter, 0);
    m_nRequestedId = id;
    GameData* data = GameData::getInstance();
    if (const PetData* pet = data->getPetData(id)) {
        m_nPetId = id;
        m_nLevel = pet->m_nLevel;
    }
    if (const PetConfigData* row = data->getPetById(m_nPetId)) {
        for (const Macaron& cost : row->m_vFeedCost) {
            // Points into the table's row without copying, so the row's cost list must outlive the
            // dialog unchanged.
            m_vFeedCost.push_back(&cost);
        }
    }
}

bool PetFeedLayer::init() {
    if (m_nPetId == 0 || GameData::getInstance()->getPetById(m_nPetId) == nullptr) {
        ENG_LOG_WARN("PetFeedLayer: pet %d is not one the player owns", m_nRequestedId);
        return false;
    }
    // Registered before the dialog is built, since playFx later creates its armatures by name and
    // gets null for an unknown one.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo("play_ani.bundle/ani_fx_2.png",
                                                                 "play_ani.bundle/ani_fx_2.plist", kFxFile);
    return PopupView::init();
}

bool PetFeedLayer::buildContent(const ViewLayout& layout) {
    m_pNameLabel = layout.findOptional<eng::ui::Text>("NameLabel");
    m_pLevelLabel = layout.findOptional<eng::ui::Text>("LevelLabel");
    m_pControlLayer = layout.findOptional<eng::ui::Layout>("ControlLayer");
    m_pInfoLayer = layout.findOptional<eng::ui::Layout>("InfoTextLayer");
    m_pInfoLabel = layout.findOptional<eng::ui::Text>("InfoLabel");
    // Must follow the five lookups above, because it writes through those members; any of them may
    // be null.
    updatePetInfo();

    m_pTalentPanel = PetTalentPanel::createPetTalentPanel(m_nPetId);
    if (m_pTalentPanel != nullptr) {
        // The panel is a child of the dialog and not of the layout's content, so the entrance, the
        // exit and the screen fitting each have to move it separately.
        addChild(m_pTalentPanel, 2);
    }
    if (auto* stage = layout.find<eng::ui::Layout>("ShowAniLayer")) {
        m_pPetAni = GameWidget_PetAni::createPet(m_nPetId, m_nLevel, 1, true);
        if (m_pPetAni != nullptr) {
            const eng::Size& area = stage->getContentSize();
            m_pPetAni->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            // The figure stands 40 below the middle of the stage: an area of 400 by 300 puts it at
            // (200, 110).
            m_pPetAni->setPosition(eng::Vec2(area.width / 2.0f, area.height / 2.0f - 40.0f));
            stage->addChild(m_pPetAni, 1);
            m_pPetAni->updatePetScale(1.3f);
        }
    }
    m_pCost1 = layout.find<eng::ui::Text>("FeedMacaronsValue_1");
    m_pCost2 = layout.find<eng::ui::Text>("FeedMacaronsValue_2");
    // The prices are filled in only when both labels exist, so one price is never shown without
    // the other.
    if (m_pCost1 != nullptr && m_pCost2 != nullptr) {
        showCost();
        GameHelper::updateTextLabelWithType(m_pCost1, TEXT_TYEP_BOLD);
        GameHelper::updateTextLabelWithType(m_pCost2, TEXT_TYEP_BOLD);
    }
    PopupFrame::setText(layout.find<eng::ui::Text>("LevelUpLabel"),
                        GameHelper::getLanguageString(kSection, "upgrade_button", ""), TEXT_TYEP_WHITE_SHADOW);
    m_pRedDot = layout.find<eng::ui::ImageView>("RedDotIcon");
    updateRedDot();
    if (auto* skill = layout.find<eng::ui::ImageView>("SkillIcon")) {
        // Pet 3 loads "icon_petskill03.png" from a sprite sheet that must already hold that frame.
        skill->loadTexture(Vesk_Helper::string_formatInt("icon_petskill0%d.png", m_nPetId),
                           eng::ui::TextureResType::PLIST);
        skill->setScale(0.65f);
    }
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { close(); });
    m_pFeedButton = layout.find<eng::ui::Button>("LevelUpButton");
    TapHandler::attach(m_pFeedButton, [this] { onFeed(); });
    TapHandler::attach(layout.find<eng::ui::Button>("TrialButton"), [this] { onTrial(); });
    return true;
}

float PetFeedLayer::playEntrance() {
    const eng::Size size = getContentSize();
    // Wider than tall, or exactly square, counts as wide and uses the right edge. onClosing makes
    // the same comparison, so the two must stay alike for the panel to leave by the edge it came
    // from.
    const bool tall = size.width < size.height;
    const float enter = PopupView::playEntrance();
    if (m_pTalentPanel != nullptr) {
        GameHelper::doEdgeMoveInAnimation(tall ? kEdgeBottom : kEdgeRight, m_pTalentPanel, this, 0.0f, 0.0f, nullptr);
    }
    // The guide waits for the time the base entrance reports, so that it asks for the button's
    // rectangle when the dialog has arrived and not while it is moving.
    runAction(eng::Sequence::create(
        eng::DelayTime::create(enter),
        eng::CallFunc::create([this] { GuideScene::showGuideScene(this, kGuideId, GuideObjEnum_Pet); }), nullptr));
    return enter;
}

// The current level is the index of the price for the next one: a pet at level 2 reads entry 2,
// the third in the list. Null means the list has no further price. GoldBuyPetLayer::computeMissing
// uses the same index, so both dialogs must change together.
const Macaron* PetFeedLayer::nextCost() const {
    if (m_nLevel < 0 || static_cast<size_t>(m_nLevel) >= m_vFeedCost.size()) {
        return nullptr;
    }
    return m_vFeedCost[static_cast<size_t>(m_nLevel)];
}

// Without a next price the labels keep their old text; at the top level updatePetInfo hides the
// controls.
void PetFeedLayer::showCost() {
    const Macaron* cost = nextCost();
    if (cost == nullptr || m_pCost1 == nullptr || m_pCost2 == nullptr) {
        return;
    }
    m_pCost1->setString(std::to_string(cost->m_nMacaron1));
    m_pCost2->setString(std::to_string(cost->m_nMacaron2));
}

// Compares with the balances at the moment of the call. It runs while the dialog is built and
// after a feeding, so a new source of macarons in this dialog would need its own call.
void PetFeedLayer::updateRedDot() {
    if (m_pRedDot != nullptr) {
        const Macaron* cost = nextCost();
        m_pRedDot->setVisible(cost != nullptr && PetPrices::coversMacarons(*cost));
    }
}

// Safe to call again after each level change, since it rewrites the texts and sets both layers'
// visibility from the level.
void PetFeedLayer::updatePetInfo() {
    if (const PetConfigData* row = GameData::getInstance()->getPetById(m_nPetId)) {
        PopupFrame::setText(m_pNameLabel, GameHelper::getLanguageString("pet_show", row->m_sNameKey, ""),
                            TEXT_TYEP_NORMAL);
    }
    if (eng::ui::Text* level = m_pLevelLabel) {
        level->setString(IntTemplate::fill(GameHelper::getLanguageString(kSection, "title_1", ""), m_nLevel));
        GameHelper::updateTextLabelWithType(level, TEXT_TYEP_NORMAL);
        // The size follows the style for the same reason the fitting follows the size: each step
        // works on what the one before has set.
        level->setFontSize(22);
        GameHelper::updateTextLabelSize(level, eng::Size(), true);
    }
    if (m_pControlLayer == nullptr || m_pInfoLayer == nullptr) {
        return;
    }
    // Level 3 still shows the controls; level 4 hides them and shows the note.
    const bool top = m_nLevel >= kTopLevel;
    m_pControlLayer->setVisible(!top);
    m_pInfoLayer->setVisible(top);
    if (top) {
        PopupFrame::setText(m_pInfoLabel, GameHelper::getLanguageString(kSection, "tips", ""), TEXT_TYEP_NORMAL);
    }
}

void PetFeedLayer::updateTalentLayer() {
    if (m_pTalentPanel != nullptr) {
        m_pTalentPanel->updatePetId(m_nPetId, false);
    }
}

void PetFeedLayer::onFeed() {
    if (isClosing()) {
        return;
    }
    // The guide moves on with each accepted press, even when the feeding then needs gold or is
    // refused.
    GuideScene::changeStepGuide();
    const Macaron* cost = nextCost();
    // A missing next price takes the same way as too few macarons, so the direct feeding below
    // runs only with a price that the balances cover.
    if (cost == nullptr || !PetPrices::coversMacarons(*cost)) {
        GoldBuyPetLayer* popup = GoldBuyPetLayer::createMe(std::to_string(m_nPetId) + "_1");
        if (popup != nullptr && getParent() != nullptr) {
            getParent()->addChild(popup, getLocalZOrder() + 1);
            // Runs after the gold popup has already paid, so it only refreshes this dialog and
            // must not feed again.
            popup->m_feedCallBack = OpenerCallback<eng::Ref*, int>(this, [this](eng::Ref* /*sender*/, int petId) {
                m_nPetId = petId;
                upgradeCallBack();
            });
        }
        return;
    }
    // A refused feeding leaves the dialog as it is, with no sound or effect.
    if (GameData::getInstance()->feedPet(m_nPetId, 1)) {
        upgradeCallBack();
    }
}

// Starts an effect, or restarts the one passed in, and answers the armature for the caller to
// store. The caller must have a figure, because a new effect becomes its child. Null comes back
// when the armature cannot be created.
eng::Armature* PetFeedLayer::playFx(eng::Armature* fx, const eng::Vec2& at, const char* movement,
                                    void (PetFeedLayer::*handler)(eng::Armature*, eng::MovementEventType,
                                                                  const std::string&)) {
    if (fx == nullptr) {
        fx = eng::Armature::create(kFxArmature);
        if (fx == nullptr) {
            return nullptr;
        }
        m_pPetAni->addChild(fx, 2);
    }
    fx->setScale(1.5f);
    fx->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    fx->setPosition(at);
    fx->getAnimation()->play(movement, -1, 0);
    fx->getAnimation()->setMovementEventCallFunc(
        [this, handler](eng::Armature* armature, eng::MovementEventType type, const std::string& id) {
            (this->*handler)(armature, type, id);
        });
    return fx;
}

// Expects the feeding to be paid and recorded already. The level is reread first because the
// figure, price, texts and red dot below all use it.
void PetFeedLayer::upgradeCallBack() {
    GameData* data = GameData::getInstance();
    if (const PetData* pet = data->getPetData(m_nPetId)) {
        m_nLevel = pet->m_nLevel;
    }
    Vesk_App* app = Vesk_App::getInstance();
    app->effect_play("fx_51", false);
    if (m_pPetAni != nullptr) {
        const eng::Size& figure = m_pPetAni->getContentSize();
        // The effects are placed by the size the figure has before it changes to the new level. A
        // figure of 200 by 300 puts the first at (100, 150) and the second at (100, -100), below
        // its lower edge.
        m_pFirstFx = playFx(m_pFirstFx, eng::Vec2(figure.width / 2.0f, figure.height / 2.0f), "1_0_1",
                            &PetFeedLayer::feedAniCallback_1);
        m_pSecondFx =
            playFx(m_pSecondFx, eng::Vec2(figure.width / 2.0f, -100.0f), "1_0_3", &PetFeedLayer::feedAniCallback_2);
        m_pPetAni->updatePetAni(m_nPetId, m_nLevel, true);
        // The scale is applied again after the figure has been updated, with the same 1.3 as in
        // buildContent.
        m_pPetAni->updatePetScale(1.3f);
    }
    showCost();
    app->postNotify("notify_pet_scene_update_pet_ani", std::to_string(m_nPetId), true);
    updateTalentLayer();
    updatePetInfo();
    updateRedDot();
}

// Takes the member by reference so that it can clear it. Events other than completion, or from an
// armature no longer held, are ignored. With the member null the next playFx creates a new effect
// instead of using a removed one.
void PetFeedLayer::endFx(eng::Armature*& fx, eng::Armature* armature, eng::MovementEventType type) {
    if (type != eng::MovementEventType::COMPLETE || fx == nullptr || armature != fx) {
        return;
    }
    fx->getAnimation()->stop();
    fx->removeFromParent();
    fx = nullptr;
}

void PetFeedLayer::feedAniCallback_1(eng::Armature* armature, eng::MovementEventType type,
                                     const std::string& /*movement*/) {
    endFx(m_pFirstFx, armature, type);
}

void PetFeedLayer::feedAniCallback_2(eng::Armature* armature, eng::MovementEventType type,
                                     const std::string& /*movement*/) {
    endFx(m_pSecondFx, armature, type);
}

void PetFeedLayer::onTrial() {
    if (isClosing()) {
        return;
    }
    PurchaseViews::open({kTrialView, std::to_string(m_nPetId) + "_PetFeed"}, getParent(), getLocalZOrder() + 1);
}

void PetFeedLayer::close() { closeAnimated(); }

// The talent panel needs its own way out because it lies outside the layout's content.
void PetFeedLayer::onClosing() {
    if (m_pTalentPanel != nullptr) {
        const eng::Size size = getContentSize();
        GameHelper::doEdgeMoveOutAnimation(size.width < size.height ? kEdgeBottom : kEdgeRight, m_pTalentPanel, this,
                                           0.0f, nullptr);
    }
}

void PetFeedLayer::onKeyBack() { doQuitEvent(); }

void PetFeedLayer::doQuitEvent() { close(); }

// Answers the Feed button's box in world coordinates; another name, or a layout without the
// button, gives an empty rectangle.
eng::Rect PetFeedLayer::getGuideRect(const std::string& name) {
    if (name == "pet_feed_btn" && m_pFeedButton != nullptr) {
        return Vesk_UI_Helper::getNodeToWorldBox(m_pFeedButton);
    }
    return eng::Rect();
}

// The base class handles the layout, and the talent panel is then placed from the same screen
// size.
void PetFeedLayer::fitContent(float width, float height) {
    PopupView::fitContent(width, height);
    if (m_pTalentPanel != nullptr) {
        m_pTalentPanel->placeOnScreen(width, height, 20.0f);
    }
}
