/*
 * Lets the player choose one of the owned pets and hands the chosen id to a callback on
 * confirmation. init builds the frame, the icons and the first figure; an icon tap goes to choose,
 * which updates the selection and then the figure, skill icon, icon marks and talent panel to
 * match. The selected id is the one state these parts share, and openTrial and close read it too.
 * The callback and opener have to be set before the OK button's exit runs, as close uses them
 * then. Claiming m_closing freezes the selection and blocks the trial and a second close.
 */
#include "Scenes/Pet/SelectPetLayer.h"

#include <vector>

#include "GameData/GameData.h"
#include "GameData/PetConfigData.h"
#include "GameData/PetData.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "Guide/GuideScene.h"
#include "Scenes/Pet/PetDialogFrame.h"
#include "Scenes/Pet/PetTalentPanel.h"
#include "Scenes/Pet/PetTrialLayer.h"
#include "Scenes/Pet/SelectPetNode.h"
#include "UI/GameHelper.h"
#include "UI/OpenerCallback.h"
#include "UI/PopupFrame.h"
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
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

namespace {

constexpr const char* kSection = "pet_select";
constexpr float kSkillIconScale = 0.65f;
// Icons: five to a page, three above two.
constexpr int kPerPage = 5;
// The second row holds the remaining two of the five.
constexpr int kPerRow = 3;
constexpr float kIconStep = 175.0f;

// The zero is fixed text, not padding: pet 6 gives "icon_petskill06.png" and an id of 12 would
// give "icon_petskill012.png".
std::string skillIcon(int petId) { return "icon_petskill0" + std::to_string(petId) + ".png"; }

}  // namespace

SelectPetLayer::SelectPetLayer(const std::string& parameter)
    : m_nSelectedPetId(Vesk_Helper::string_atoi(parameter, 0)) {}

SelectPetLayer::~SelectPetLayer() {
    // The callback and opener go first, so nothing can be handed back while the dialog is torn
    // down. The node pointers below are borrowed from the node tree and are only cleared.
    m_callback = nullptr;
    m_pOpener.reset(nullptr);
    PopupFrame::dropContent(m_pContentLayer);
    m_pContentLayer = nullptr;
    m_pIconRow = nullptr;
    m_pPetAni = nullptr;
    m_pChangeEffect = nullptr;
    m_pOkButton = nullptr;
    m_pTrialButton = nullptr;
    m_pTalentPanel = nullptr;
    m_pSkillIcon = nullptr;
    m_pNameLabel = nullptr;
}

// Returns -1 for a pet the player does not own, the same mark initNode passes to the icons.
int SelectPetLayer::levelOf(int petId) const {
    const PetData* pet = GameData::getInstance()->getPetData(petId);
    return pet != nullptr ? pet->m_nLevel : -1;
}

bool SelectPetLayer::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    ViewLayout layout(kLayoutFile);
    // The talent panel sits between the dim layer and the layout.
    m_pTalentPanel = PetTalentPanel::createPetTalentPanel(m_nSelectedPetId);
    m_pContentLayer = PetDialogFrame::build(this, layout, 1, m_pShader);
    if (m_pTalentPanel != nullptr) {
        addChild(m_pTalentPanel, 2);
    }
    if (m_pContentLayer == nullptr) {
        return false;
    }
    PopupFrame::setText(layout.find<eng::ui::Text>("Title"), GameHelper::getLanguageString(kSection, "title", ""),
                        TEXT_TYEP_BOLD_LANGUAGE);
    PopupFrame::setText(layout.findOptional<eng::ui::Text>("Ok"),
                        GameHelper::getLanguageString(kSection, "ok_button", ""), TEXT_TYEP_WHITE_SHADOW);
    m_pSkillIcon = layout.find<eng::ui::ImageView>("SkillIcon");
    if (m_pSkillIcon != nullptr) {
        m_pSkillIcon->loadTexture(skillIcon(m_nSelectedPetId), eng::ui::TextureResType::PLIST);
        m_pSkillIcon->setScale(kSkillIconScale);
    }
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { close(false); });
    m_pOkButton = layout.find<eng::ui::Button>("OkButton");
    TapHandler::attach(m_pOkButton, [this] {
        // Checked before the guide moves on; otherwise a second tap during the exit would advance
        // the guide by another step, although close itself would ignore it.
        if (m_closing.isClosed()) {
            return;
        }
        GuideScene::changeStepGuide();
        close(true);
    });
    m_pIconRow = layout.find<eng::ui::Layout>("PetNodeLayer");
    m_pNameLabel = layout.findOptional<eng::ui::Text>("NameLabel");

    // Made in code rather than taken from the layout, and placed from the middle of the content:
    // 600 x 800 gives (450, 473). Z-order 2 keeps it above the pet figure, which is added at 1.
    m_pTrialButton = eng::ui::Button::create("btn_cwkz1.png", "btn_cwkz2.png", "", eng::ui::TextureResType::PLIST);
    if (m_pTrialButton != nullptr) {
        const eng::Size content = m_pContentLayer->getContentSize();
        m_pTrialButton->setPosition(eng::Vec2(content.width / 2.0f + 150.0f, content.height / 2.0f + 73.0f));
        m_pContentLayer->addChild(m_pTrialButton, 2);
        TapHandler::attach(m_pTrialButton, [this] { openTrial(); });
    }

    initNode();
    // No figure exists yet, so this first call shows the pet without the change sound and effect.
    // It needs the content layer and name label found above.
    showPetAni(m_nSelectedPetId, levelOf(m_nSelectedPetId));

    const eng::Size size = getContentSize();
    // Gives the content and talent panel their resting places before the two entrance animations
    // start from them.
    changeSize(size.width, size.height, size.width > size.height, 1.0f);
    if (m_pTalentPanel != nullptr) {
        // The edge matches where placeOnScreen puts the panel: along the bottom on a tall screen,
        // at the right on a wide one.
        GameHelper::doEdgeMoveInAnimation(size.width < size.height ? EDGE_TYEP_BOTTOM : EDGE_TYEP_RIGHT, m_pTalentPanel,
                                          this, 0.0f, 0.0f, nullptr);
    }
    GameHelper::doEnterAnimation(false, m_pContentLayer, this);
    return true;
}

void SelectPetLayer::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    // A later entry of the same dialog does not start the guide again.
    if (m_bEntered) {
        return;
    }
    // Started on the first entry: a dialog built and dropped unshown runs
    // no timeline that would keep it.
    m_bEntered = true;
    // The guide waits out the entrance: getGuideRect measures world boxes, which would be off
    // while the content is still moving.
    runAction(eng::Sequence::create(eng::DelayTime::create(GameHelper::kEnterDuration), eng::CallFunc::create([this] {
                                        GuideScene::showGuideScene(this, kGuideId, GuideObjEnum_SelectPet);
                                    }),
                                    nullptr));
}

void SelectPetLayer::onExit() { Abs_Vesk_UI_View::onExit(); }

void SelectPetLayer::setOpener(eng::Node* opener) {
    m_pOpener.reset(opener);
    // Kept apart from the pointer, so close can tell a dialog that was never given an opener,
    // where the callback is called directly, from one whose opener has since left.
    m_bOpenerSet = true;
}

void SelectPetLayer::initNode() {
    if (m_pIconRow == nullptr) {
        return;
    }
    GameData* state = GameData::getInstance();
    std::vector<PetConfigData*> all;
    state->getAllPetList(all);
    const float pageWidth = m_pIconRow->getContentSize().width;
    // Starts the list afresh, as choose walks it to update every icon.
    m_vPetIds.clear();
    for (size_t i = 0; i < all.size(); ++i) {
        const int id = all[i]->m_nId;
        m_vPetIds.push_back(id);
        const PetData* owned = state->getPetData(id);
        SelectPetNode* node =
            SelectPetNode::create(id, owned != nullptr ? owned->m_nLevel : -1,
                                  owned != nullptr ? SelectPetNode::NodeType_Owned : SelectPetNode::NodeType_NotOwned);
        // The id stays in the list and the place on the page stays empty; choose skips ids that
        // have no icon.
        if (node == nullptr) {
            continue;
        }
        // The pet id is the child's tag, which is how getPetNode finds the icon again.
        m_pIconRow->addChild(node, 1, id);
        node->m_callback = [this](eng::Ref* /*sender*/, int petId) { choose(petId); };
        node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        const int index = static_cast<int>(i);
        // Index 3 falls on page 0, row 1, column 0, so it stands at (235, 60). Index 7 falls on
        // page 1, row 0, column 2, so it stands at (page width + 495, 185).
        const int page = index / kPerPage;
        const int row = (index % kPerPage) / kPerRow;
        const int column = (index % kPerPage) % kPerRow;
        // The upper row stands at 145, 320 and 495 within its page, the lower at 235 and 410,
        // roughly in the gaps between the upper icons.
        const float x = pageWidth * static_cast<float>(page) + (row == 0 ? 145.0f : 235.0f) +
                        kIconStep * static_cast<float>(column);
        node->setPosition(eng::Vec2(x, row == 0 ? 185.0f : 60.0f));
    }
}

SelectPetNode* SelectPetLayer::getPetNode(int petId) const {
    if (m_pIconRow == nullptr) {
        return nullptr;
    }
    // A scrolling row keeps its icons in its inner container.
    auto* scrolling = dynamic_cast<eng::ui::ScrollView*>(m_pIconRow);
    eng::Node* icon = scrolling != nullptr ? scrolling->getChildByTag(petId) : m_pIconRow->getChildByTag(petId);
    // Null when no child has the tag or the child is of another type; callers test for it.
    return dynamic_cast<SelectPetNode*>(icon);
}

eng::ui::Button* SelectPetLayer::getPetIcon(int petId) const {
    SelectPetNode* node = getPetNode(petId);
    return node != nullptr ? node->getButton() : nullptr;
}

void SelectPetLayer::choose(int petId) {
    SelectPetNode* node = getPetNode(petId);
    // Taps on the pet already selected, on a pet not owned or during the exit change nothing, and
    // the guide step does not advance for them either.
    if (m_closing.isClosed() || petId == m_nSelectedPetId || node == nullptr ||
        node->getSelectPetNodeData().type != SelectPetNode::NodeType_Owned) {
        return;
    }
    GuideScene::changeStepGuide();
    // Set before the refreshes below, as the icon loop compares each id with it.
    m_nSelectedPetId = petId;
    showPetAni(petId, levelOf(petId));
    if (m_pSkillIcon != nullptr) {
        m_pSkillIcon->loadTexture(skillIcon(petId), eng::ui::TextureResType::PLIST);
    }
    // All icons are updated, not just the new one, so the earlier choice loses its mark.
    for (const int id : m_vPetIds) {
        if (SelectPetNode* icon = getPetNode(id)) {
            icon->updateSelectPetNodeState(id == m_nSelectedPetId);
        }
    }
    if (m_pTalentPanel != nullptr) {
        // No burst here: a cover may vanish because the new pet already has the talent, not
        // because it was just bought.
        m_pTalentPanel->updatePetId(petId, false);
    }
}

void SelectPetLayer::showPetAni(int petId, int level) {
    if (m_pContentLayer == nullptr) {
        return;
    }
    const eng::Size content = m_pContentLayer->getContentSize();
    // True only on a change of pet; the old figure is removed before the new one is made.
    if (m_pPetAni != nullptr) {
        Vesk_App::getInstance()->effect_play("fx_50", false);
        m_pPetAni->removeFromParentAndCleanup(true);
        m_pPetAni = nullptr;
        // A change made while the effect is still playing reuses it instead of stacking a second
        // one.
        if (m_pChangeEffect == nullptr) {
            m_pChangeEffect = eng::Armature::create(kChangeEffect);
            if (m_pChangeEffect != nullptr) {
                m_pChangeEffect->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
                m_pChangeEffect->setPosition(eng::Vec2(content.width / 2.0f, content.height / 2.0f + 165.0f));
                m_pContentLayer->addChild(m_pChangeEffect, 2);
                m_pChangeEffect->getAnimation()->play("1_0_1", -1, 0);
            }
        }
        // Each change schedules its own one-off removal: a shared
        // rescheduled step would restart, and move the first removal.
        runAction(eng::Sequence::create(eng::DelayTime::create(kEffectSeconds),
                                        eng::CallFunc::create([this] { removeChangeEffect(); }), nullptr));
    }
    m_pPetAni = GameWidget_PetAni::createPet(petId, level, 1, true);
    if (m_pPetAni != nullptr) {
        // Anchored at the bottom middle, so figures of different heights stand on the same line,
        // 60 above the middle of the content.
        m_pPetAni->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        m_pPetAni->setPosition(eng::Vec2(content.width / 2.0f, content.height / 2.0f + 60.0f));
        m_pPetAni->updatePetScale(1.0f);
        m_pContentLayer->addChild(m_pPetAni, 1);
    }
    if (eng::ui::Text* name = m_pNameLabel) {
        // Read from the config table and not the player's record, so a pet that is not owned has a
        // name too. A missing row gives an empty label.
        const PetConfigData* row = GameData::getInstance()->getPetById(petId);
        PopupFrame::setText(name, row != nullptr ? GameHelper::getLanguageString("pet_show", row->m_sNameKey, "") : "",
                            TEXT_TYEP_NORMAL);
    }
}

void SelectPetLayer::removeChangeEffect() {
    // Two quick changes share one effect but schedule two removals; the first takes it away and
    // the second finds null here.
    if (m_pChangeEffect == nullptr) {
        return;
    }
    m_pChangeEffect->getAnimation()->stop();
    m_pChangeEffect->removeFromParent();
    m_pChangeEffect = nullptr;
}

void SelectPetLayer::openTrial() {
    // The parent is tested before the trial is created, since the trial builds its own demo board
    // and would have nowhere to go.
    if (m_closing.isClosed() || getParent() == nullptr) {
        return;
    }
    // Pet 6 gives "6_petSelect"; the word after the id selects the trial's position in its
    // changeSize. The trial becomes a sibling one z-order above this dialog.
    if (PetTrialLayer* trial = PetTrialLayer::createMe(std::to_string(m_nSelectedPetId) + "_petSelect")) {
        getParent()->addChild(trial, getLocalZOrder() + 1);
    }
}

// `confirmed` is true only from the OK button; the close button and back key leave without handing
// anything back.
void SelectPetLayer::close(bool confirmed) {
    if (!m_closing.claim()) {
        return;
    }
    // The id is read when this callback runs, but choose refuses changes once closing is claimed,
    // so it is still the one shown when OK was tapped.
    eng::CallFuncN* first = eng::CallFuncN::create([this, confirmed](eng::Node*) {
        if (!confirmed || !m_callback) {
            return;
        }
        if (!m_bOpenerSet) {
            // Called through a copy, so the function object outlives the call even if the callback
            // replaces m_callback or brings the dialog down.
            std::function<void(eng::Ref*, int)> callback = m_callback;
            callback(this, m_nSelectedPetId);
            return;
        }
        // With an opener named, the call goes through OpenerCallback, and a false result is only
        // logged: the choice is dropped and the dialog still closes.
        OpenerCallback<eng::Ref*, int> toOpener(m_pOpener.get(), m_callback);
        if (!toOpener(this, m_nSelectedPetId)) {
            ENG_LOG("choose-pet dialog: the opener left, pet %d not handed back", m_nSelectedPetId);
        }
    });
    eng::CallFuncN* remove = eng::CallFuncN::create([this](eng::Node*) { removeFromParent(); });
    GameHelper::doRemoveAnimation(false, m_pContentLayer, this, first, remove);
    // The panel is a child of the dialog, not of the content layer, so it needs its own way out,
    // by the edge it came in from. It has no callback because removing the dialog takes it along.
    if (m_pTalentPanel != nullptr) {
        const eng::Size size = getContentSize();
        GameHelper::doEdgeMoveOutAnimation(size.width < size.height ? EDGE_TYEP_BOTTOM : EDGE_TYEP_RIGHT,
                                           m_pTalentPanel, this, 0.0f, nullptr);
    }
}

void SelectPetLayer::onKeyBack() { doQuitEvent(); }

void SelectPetLayer::doQuitEvent() { close(false); }

// Gives world boxes for the two names it knows. Another name, or a node that does not exist, gives
// an empty rectangle.
eng::Rect SelectPetLayer::getGuideRect(const std::string& name) {
    if (name == "select_pet_ok" && m_pOkButton != nullptr) {
        return Vesk_UI_Helper::getNodeToWorldBox(m_pOkButton);
    }
    if (name == "select_pet_6") {
        if (SelectPetNode* icon = getPetNode(6)) {
            return Vesk_UI_Helper::getNodeToWorldBox(icon);
        }
    }
    return eng::Rect();
}

void SelectPetLayer::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    const bool closing = m_closing.isClosed();
    PopupFrame::centre(this, m_pContentLayer, m_pShader, width, height, closing);
    if (m_pContentLayer != nullptr) {
        if (width < height) {
            // Raised by 150 because the talent panel lies across the bottom on a tall screen: 640
            // x 1136 gives (320, 718).
            m_pContentLayer->setPosition(eng::Vec2(width / 2.0f, height / 2.0f + 150.0f));
            m_pContentLayer->setScale(1.0f);
        } else {
            const float panelHeight = m_pContentLayer->getContentSize().height;
            if (panelHeight > 0.9f * height) {
                // A content layer 800 high on a screen 640 high is over the limit of 576, so it is
                // scaled by 640 / 800 * 0.9 = 0.72 and becomes exactly 576 high.
                m_pContentLayer->setScale(height / panelHeight * 0.9f);
            }
        }
    }
    PopupFrame::fit(this, m_pContentLayer, width, height, closing);
    if (m_pTalentPanel != nullptr) {
        m_pTalentPanel->placeOnScreen(width, height, 0.0f);
    }
}
