/*
 * Shows one talent slot of a pet in a popup and lets the player buy it. The constructor reads pet
 * and slot from the parameter; init then builds the content, fills in the slot's texts and decides
 * whether the buy button is offered. A tap on it leads to buy, which either opens the gold
 * shortage popup on top or closes this one as bought. All ways out meet in close, where m_closing
 * lets only the first one through, and the purchase callback runs after the leave animation.
 */
#include "Scenes/Pet/BuyTalentLayer.h"

#include <algorithm>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/PetConfigData.h"
#include "GameData/PetData.h"
#include "Scenes/Pet/PetDialogFrame.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/PurchaseViews.h"
#include "UI/Shader.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "core/CallFuncN.h"
#include "core/Sequence.h"
#include "core/LayerColor.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

struct SlotRow {
    const char* icon;
    const char* titleKey;
    const char* textKey;
};

// The slot number is the index into this table, so the range check in fillSlot must match its
// length.
const SlotRow kSlots[] = {
    {"icon_20power.png", "title_1", "tips_1"},
    {"icon_djmanqi.png", "title_2", "tips_2"},
    {"icon_djjiabs.png", "title_3", "tips_3"},
};

constexpr float kTextFontSize = 28.0f;

std::string text(const char* key) { return GameHelper::getLanguageString(BuyTalentLayer::kSection, key, ""); }

// The bonus followed by a percent sign.
std::string bonusText(int petId) {
    // The percent sign is passed as an argument for %s, so a score of 15 gives "15%".
    return Vesk_Helper::string_formatIntText("%d%s", GameData::getInstance()->getPetBattleScore(petId), "%");
}

}  // namespace

// Finds the root content layer and the highest z-order among its children. The search starts at 0,
// so children at 0, 5 and 3 give 5, while an empty layer or one with only negative orders gives 0.
// zOrder is also 0 when null is returned.
eng::Node* BuyTalentLayer::rootContentTop(int& zOrder) {
    Vesk_GameLayer* root = Vesk_App::getInstance()->getGameLayer();
    eng::Node* content = root != nullptr ? root->getContentLayer() : nullptr;
    zOrder = 0;
    if (content == nullptr) {
        ENG_LOG_WARN("no root content layer for a popup");
        return nullptr;
    }
    // Among equal z-orders the one added last is drawn on top.
    for (eng::Node* child : content->getChildren()) {
        zOrder = std::max(zOrder, child->getLocalZOrder());
    }
    return content;
}

void BuyTalentLayer::addToRootContent(eng::Node* node) {
    int zOrder = 0;
    eng::Node* content = rootContentTop(zOrder);
    if (node != nullptr && content != nullptr) {
        content->addChild(node, zOrder);
    }
}

BuyTalentLayer::BuyTalentLayer(const std::string& parameter) {
    std::string slot;
    if (PetDialogFrame::splitParameter(parameter, m_nPetId, slot)) {
        // A slot of -1 matches no row in fillSlot and hides the buy button in init.
        m_nSlot = Vesk_Helper::string_atoi(slot, -1);
    }
}

BuyTalentLayer::~BuyTalentLayer() {
    m_buyCallBack = nullptr;
    PopupFrame::dropContent(m_pContentLayer);
    m_pContentLayer = nullptr;
    m_pBuyButton = nullptr;
    m_pShader = nullptr;
}

bool BuyTalentLayer::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    ViewLayout layout(kLayoutFile);
    m_pContentLayer = PetDialogFrame::build(this, layout, 2, m_pShader);
    if (m_pContentLayer == nullptr) {
        return false;
    }
    fillSlot(layout);
    // The close button is connected before the pet record is checked, so the popup can be closed
    // even when there is nothing to buy.
    TapHandler::attach(layout.find<eng::ui::Button>("btnClose"), [this] { close(false); });

    PetData* pet = GameData::getInstance()->getPetData(m_nPetId);
    m_pBuyButton = layout.find<eng::ui::Button>("BuyTalentButton");
    if (pet == nullptr) {
        ENG_LOG_WARN("talent purchase: no record of pet %d (parameter \"%s\")", m_nPetId, getParameter().c_str());
        if (m_pBuyButton != nullptr) {
            m_pBuyButton->setVisible(false);
        }
    } else if (m_pBuyButton != nullptr) {
        // Slot 0 is not for sale: it shows the pet's bonus on the icon, and the button is hidden
        // below.
        if (m_nSlot == 0) {
            if (auto* label = layout.findOptional<eng::ui::TextBMFont>("IconLabel")) {
                label->setVisible(true);
                label->setString(bonusText(m_nPetId));
            }
        }
        const bool owned = (m_nSlot == 1 && pet->m_bTalent1) || (m_nSlot == 2 && pet->m_bTalent2);
        const PetConfigData* row = GameData::getInstance()->getPetById(m_nPetId);
        // Prices start with slot 1, so slot 2 reads entry 1. For slot 0 or -1 the subtraction
        // wraps to a huge number, but the condition below turns those slots away before the index
        // is used.
        const size_t index = static_cast<size_t>(m_nSlot - 1);
        if (m_nSlot == 0 || owned || m_nSlot < 0 || m_nSlot > 2 || row == nullptr ||
            index >= row->m_vTalentPrices.size()) {
            m_pBuyButton->setVisible(false);
        } else {
            if (auto* price = layout.find<eng::ui::Text>("Value_1")) {
                PopupFrame::setText(price, Vesk_Helper::string_itoa(row->m_vTalentPrices[index]),
                                    TEXT_TYEP_WHITE_SHADOW);
            }
            // The tap is connected only in this branch, so a button hidden for an owned, invalid
            // or unpriced slot never leads to a purchase.
            TapHandler::attach(m_pBuyButton, [this] { buy(); });
        }
    }

    const eng::Size size = getContentSize();
    // Lays the popup out once for its present size before the enter animation starts on the
    // content.
    changeSize(size.width, size.height, size.width > size.height, 1.0f);
    GameHelper::doEnterAnimation(false, m_pContentLayer, this);
    return true;
}

// Any of the three widgets may be missing and is then left out. An unknown slot keeps the texts of
// the layout file, but they are still styled below.
void BuyTalentLayer::fillSlot(const ViewLayout& layout) {
    auto* title = layout.find<eng::ui::Text>("Title");
    auto* body = layout.find<eng::ui::Text>("Text");
    auto* icon = layout.find<eng::ui::ImageView>("Icon");
    if (m_nSlot >= 0 && m_nSlot <= 2) {
        const SlotRow& row = kSlots[m_nSlot];
        if (icon != nullptr) {
            icon->loadTexture(row.icon, eng::ui::TextureResType::PLIST);
        }
        if (title != nullptr) {
            title->setString(text(row.titleKey));
        }
        if (body != nullptr) {
            const std::string format = text(row.textKey);
            // Only the text of slot 0 is a format: it takes the score and a percent sign and is
            // cut to a limit of 63. The other texts are shown as they are, so a percent sign in
            // them is not read as a placeholder.
            body->setString(m_nSlot == 0 ? Vesk_Helper::string_cutUtf8(
                                               Vesk_Helper::string_formatIntText(
                                                   format, GameData::getInstance()->getPetBattleScore(m_nPetId), "%"),
                                               63)
                                         : format);
        }
    }
    PopupFrame::styleText(title, TEXT_TYEP_BOLD_LANGUAGE);
    if (body != nullptr) {
        GameHelper::updateTextLabelWithType(body, TEXT_TYEP_NORMAL);
        body->setFontSize(static_cast<int>(kTextFontSize));
        // The size is updated last, when text, style and font size are final.
        GameHelper::updateTextLabelSize(body, eng::Size::ZERO, true);
    }
}

void BuyTalentLayer::onEnter() { Abs_Vesk_UI_View::onEnter(); }

void BuyTalentLayer::onExit() { Abs_Vesk_UI_View::onExit(); }

void BuyTalentLayer::buy() {
    // The popup stays on screen during its leave animation; without this check a tap in that time
    // could buy again.
    if (m_closing.isClosed()) {
        return;
    }
    // Each refusal, whatever its cause, leads to the gold shortage popup. This popup stays open
    // beneath it, so the player can try again.
    if (!GameData::getInstance()->buyPetTalent(m_nPetId, m_nSlot)) {
        int zOrder = 0;
        eng::Node* content = rootContentTop(zOrder);
        PurchaseViews::open(PurchaseViews::goldShortage(), content, zOrder);
        return;
    }
    close(true);
}

// Later calls return at the claim, so the animation and the callback cannot run twice. With bought
// set to false the callback is skipped.
void BuyTalentLayer::close(bool bought) {
    if (!m_closing.claim()) {
        return;
    }
    eng::CallFuncN* remove = eng::CallFuncN::create([this, bought](eng::Node*) {
        if (bought && m_buyCallBack) {
            // A copy: the callback may drop this popup's members.
            std::function<void(eng::Ref*)> callback = m_buyCallBack;
            callback(this);
        }
        // Removal comes last because it may destroy this popup, which the callback still receives
        // as its argument.
        removeFromParent();
    });
    GameHelper::doRemoveAnimation(false, m_pContentLayer, this, nullptr, remove);
}

void BuyTalentLayer::onKeyBack() { doQuitEvent(); }

void BuyTalentLayer::doQuitEvent() { close(false); }

void BuyTalentLayer::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    // The layout helper takes the opposite of landscape, worked out from the size and not from the
    // flag: 640 by 960 gives true. It is also told whether closing has begun.
    PopupFrame::layout(this, m_pContentLayer, m_pShader, width, height, width < height, 0.0f, m_closing.isClosed());
}
