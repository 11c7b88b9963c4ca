/*
 * Builds a pet's talent panel from its layout, fills it from the player's record of that pet and
 * arranges it as a row or a column. Creation runs init first, which finds the nodes and keeps
 * pointers to them, then updatePetId, which writes the bonus and passes each talent to showTalent.
 * A tap goes through buyPetTelent to the purchase popup, whose callback comes back to updatePetId,
 * this time with the burst allowed. Node pointers can stay null when the layout lacks a part, so
 * the later steps test them before use. The owner's resize goes through placeOnScreen, which sets
 * the form before it measures.
 */
#include "Scenes/Pet/PetTalentPanel.h"

#include <algorithm>
#include <string>

#include "GameData/GameData.h"
#include "GameData/PetData.h"
#include "Scenes/Pet/BuyTalentLayer.h"
#include "UI/GameHelper.h"
#include "UI/GameUtils.h"
#include "UI/OpenerCallback.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"
#include "render/ParticleSystemQuad.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

const eng::Size kUnlockBox(90.0f, 50.0f);
constexpr int kUnlockFontSize = 20;

}  // namespace

PetTalentPanel* PetTalentPanel::createPetTalentPanel(int petId) {
    auto* panel = new PetTalentPanel();
    if (!panel->init()) {
        // The panel is not yet in the autorelease pool here, so a plain delete is its one release.
        delete panel;
        return nullptr;
    }
    panel->setAnchorPoint(eng::Vec2::ZERO);
    // Runs after init because it writes into the nodes init has looked up. No burst here: a talent
    // owned from the start is not a fresh unlock.
    panel->updatePetId(petId, false);
    panel->autorelease();
    return panel;
}

// The content panel is a child of this node and goes with the other children; only the pointer is
// cleared.
PetTalentPanel::~PetTalentPanel() { m_pContentPanel = nullptr; }

bool PetTalentPanel::init() {
    if (!eng::LayerColor::initWithColor(eng::Color4B(0, 0, 0, 0))) {
        return false;
    }
    ViewLayout layout(kLayoutFile);
    if (layout.getRoot() == nullptr) {
        // A missing layout or content panel still counts as success: the owner gets an empty panel
        // whose pointers are null, and updatePetId and resetPanelSize skip what is not there.
        return true;
    }
    m_pContentPanel = layout.find<eng::ui::Layout>("ContentLayer");
    if (m_pContentPanel == nullptr) {
        return true;
    }
    m_pTitle = layout.find<eng::ui::Text>("TalentText");
    m_pBottomBg = layout.find<eng::ui::ImageView>("BottomBg");
    m_pBattleScoreLabel = layout.find<eng::ui::TextBMFont>("Talenet0Label");
    for (int slot = 0; slot < 3; ++slot) {
        m_pSlotButtons[slot] = layout.find<eng::ui::Button>("TalentButton_" + std::to_string(slot));
    }
    m_pLockOverlays[0] = layout.find<eng::ui::Layout>("ZoomLabelLayer1");
    m_pLockOverlays[1] = layout.find<eng::ui::Layout>("ZoomLabelLayer2");
    auto* unlock1 = layout.findOptional<eng::ui::Text>("BuyLabel1");
    auto* unlock2 = layout.findOptional<eng::ui::Text>("BuyLabel2");
    // Looked up in the loaded tree, then the content panel moves into the
    // panel.
    GameUtils::reparent(m_pContentPanel, this, 0);
    setContentSize(m_pContentPanel->getContentSize());

    if (m_pTitle != nullptr) {
        m_pTitle->setString(GameHelper::getLanguageString("pet_feed", "title_2", ""));
    }
    // The listeners go on only when all three buttons were found; resetPanelSize positions them
    // under the same condition.
    if (m_pSlotButtons[0] != nullptr && m_pSlotButtons[1] != nullptr && m_pSlotButtons[2] != nullptr) {
        for (int slot = 0; slot < 3; ++slot) {
            eng::ui::Button* button = m_pSlotButtons[slot];
            button->addTouchEventListener(
                [this, button, slot](eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
                    GameHelper::updateButtonState(button, static_cast<int>(type), 1.0f, nullptr, true);
                    // Each touch phase updates the button's look, but only ENDED opens the popup,
                    // so one tap asks for one popup.
                    if (type == eng::ui::Widget::TouchEventType::ENDED) {
                        buyPetTelent(slot);
                    }
                });
        }
    }
    if (unlock1 != nullptr && unlock2 != nullptr) {
        for (eng::ui::Text* label : {unlock1, unlock2}) {
            label->setString(GameHelper::getLanguageString("pet_feed", "unlock_button", ""));
            GameHelper::updateTextLabelWithType(label, TEXT_TYEP_WHITE_SHADOW);
            label->setFontSize(kUnlockFontSize);
            GameHelper::updateTextLabelSize(label, kUnlockBox, true);
        }
    }
    return true;
}

eng::ui::Button* PetTalentPanel::getSlotButton(int slot) const {
    return slot >= 0 && slot < 3 ? m_pSlotButtons[slot] : nullptr;
}

// Talents count from 1 and the overlays from 0: talent 2 gives overlay 1. Talent 0 gives null, as
// slot 0 has no cover.
eng::ui::Layout* PetTalentPanel::getLockOverlay(int talent) const {
    return talent >= 1 && talent <= 2 ? m_pLockOverlays[talent - 1] : nullptr;
}

void PetTalentPanel::updatePetId(int petId, bool showUnlockEffect) {
    // Stored even when the player has no record of the pet, since buyPetTelent and its callback
    // read the id from here.
    m_nPetId = petId;
    const PetData* pet = GameData::getInstance()->getPetData(petId);
    if (pet == nullptr) {
        // Not a pet the player owns: both talents covered, no bonus.
        ENG_LOG_WARN("talent panel: no record of pet %d", petId);
    }
    if (m_pBattleScoreLabel != nullptr) {
        // The score is asked for only when a record exists. The percent sign goes in as the text
        // argument: a bonus of 12 reads "12%".
        const int bonus = pet != nullptr ? GameData::getInstance()->getPetBattleScore(petId) : 0;
        m_pBattleScoreLabel->setString(Vesk_Helper::string_formatIntText("%d%s", bonus, "%"));
    }
    showTalent(1, pet != nullptr && pet->m_bTalent1, showUnlockEffect);
    showTalent(2, pet != nullptr && pet->m_bTalent2, showUnlockEffect);
}

void PetTalentPanel::showTalent(int talent, bool owned, bool showUnlockEffect) {
    eng::ui::Layout* overlay = getLockOverlay(talent);
    // The talent number is also the slot index, as slot 0 holds the bonus: talent 1 pairs overlay
    // 0 with button 1.
    eng::ui::Button* button = getSlotButton(talent);
    if (overlay == nullptr || button == nullptr) {
        return;
    }
    if (!owned) {
        overlay->setVisible(true);
        // Only the look is dimmed. The touch listener stays on, so a tap on a covered slot still
        // opens the purchase popup.
        button->setBright(false);
        return;
    }
    // Read before the cover is hidden, as the next line wipes it out. With talent 2 already owned,
    // buying talent 1 therefore bursts on slot 1 alone.
    const bool wasCovered = overlay->isVisible();
    overlay->setVisible(false);
    button->setBright(true);
    if (showUnlockEffect && wasCovered) {
        if (eng::ParticleSystemQuad* burst = eng::ParticleSystemQuad::create(kBurst)) {
            // Without this the button would keep one finished particle node for each unlock.
            burst->setAutoRemoveOnFinish(true);
            const eng::Size size = button->getContentSize();
            burst->setPosition(eng::Vec2(size.width / 2.0f, size.height / 2.0f));
            button->addChild(burst);
        }
    }
}

void PetTalentPanel::buyPetTelent(int slot) {
    // Pet 6 and slot 2 give the parameter "6_2".
    BuyTalentLayer* popup = BuyTalentLayer::createMe(std::to_string(m_nPetId) + "_" + std::to_string(slot));
    if (popup == nullptr) {
        return;
    }
    BuyTalentLayer::addToRootContent(popup);
    // The pet id is read when the callback runs, not when the popup opens, so the refresh is for
    // the pet the panel shows at that moment.
    popup->m_buyCallBack =
        OpenerCallback<eng::Ref*>(this, [this](eng::Ref* /*sender*/) { updatePetId(m_nPetId, true); });
}

void PetTalentPanel::placeOnScreen(float width, float height, float drop) {
    const bool tall = width < height;
    // The form is set before the size is read; the other way round, scale and position would come
    // from the previous form. A square screen counts as wide and gets the column.
    resetPanelSize(tall);
    const eng::Size& panel = getContentSize();
    if (tall) {
        // A screen 585 wide gives 585 / 650 = 0.9 and x = 0; one 1000 wide keeps scale 1 and x =
        // 175.
        const float scale = std::min(1.0f, width / panel.width);
        setScale(scale);
        setPosition(eng::Vec2((width - panel.width * scale) / 2.0f, 0.0f));
        return;
    }
    const float scale = std::min(kWideScale, height / panel.height);
    setScale(scale);
    // On 1136 x 640 the scale is 0.75, so the panel is 487.5 high and y is 76.25 less the drop. A
    // drop of 100 would give -23.75, which the next line raises to 0.
    const float y = (height - panel.height * scale) / 2.0f - drop;
    setPosition(eng::Vec2(width - panel.width * scale, std::max(0.0f, y)));
}

// The flag means the panel's own form, not the screen's: a tall screen passes true.
void PetTalentPanel::resetPanelSize(bool wide) {
    const eng::Size size = wide ? eng::Size(650.0f, 330.0f) : eng::Size(330.0f, 650.0f);
    setContentSize(size);
    if (m_pContentPanel == nullptr) {
        return;
    }
    m_pContentPanel->setContentSize(size);
    m_pContentPanel->setPosition(eng::Vec2::ZERO);
    const float w = size.width;
    const float h = size.height;
    const bool rowLayout = w > h;
    if (m_pBottomBg != nullptr) {
        // Turned, it still covers the panel from its middle.
        m_pBottomBg->setRotation(rowLayout ? 0.0f : -90.0f);
        m_pBottomBg->setPosition(eng::Vec2(w / 2.0f, h / 2.0f));
    }
    if (m_pTitle != nullptr) {
        // When the title sits directly in the content panel there is no box to shape, and resizing
        // the parent would undo the panel size set above.
        if (eng::Node* box = m_pTitle->getParent(); box != nullptr && box != m_pContentPanel) {
            box->setContentSize(rowLayout ? eng::Size(0.8f * w, 50.0f) : eng::Size(0.9f * w, 100.0f));
            box->setPosition(rowLayout ? eng::Vec2(0.1f * w, h - 100.0f) : eng::Vec2(0.05f * w, h - 130.0f));
            const eng::Size boxSize = box->getContentSize();
            m_pTitle->setPosition(eng::Vec2(boxSize.width / 2.0f, boxSize.height / 2.0f));
        }
        GameHelper::updateTextLabelWithType(m_pTitle, rowLayout ? TEXT_TYEP_BOLD_LANGUAGE : TEXT_TYEP_NORMAL);
        GameHelper::updateTextLabelSize(m_pTitle, eng::Size::ZERO, true);
    }
    if (m_pSlotButtons[0] != nullptr && m_pSlotButtons[1] != nullptr && m_pSlotButtons[2] != nullptr) {
        // In the row the slots stand at x = 145, 325 and 505; in the column, 650 high, at y = 450,
        // 282 and 114.
        for (int slot = 0; slot < 3; ++slot) {
            const float n = static_cast<float>(slot);
            m_pSlotButtons[slot]->setPosition(rowLayout ? eng::Vec2(145.0f + 180.0f * n, 120.0f)
                                                        : eng::Vec2(w / 2.0f + 6.0f, h - 200.0f - 168.0f * n));
        }
    }
}
