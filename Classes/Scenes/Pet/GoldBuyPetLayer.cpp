/*
 * Turns a pet id and a mode into the macarons the player lacks and a gold price, then takes the
 * gold through the game state. The work runs in a fixed order: init parses the parameter,
 * computeMissing derives the two amounts and the price, and buildContent puts these stored results
 * on the labels. Nothing recomputes them later, so onBuy compares and charges the figure that was
 * shown. A successful payment starts the exit animation, whose end hands the pet id to the
 * callback of the current mode.
 */
#include "Scenes/Pet/GoldBuyPetLayer.h"

#include <algorithm>
#include <cstdlib>

#include "GameData/GameData.h"
#include "GameData/PetConfigData.h"
#include "GameData/PetData.h"
#include "GameData/ResComponent.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/PurchaseViews.h"
#include "UI/Shader.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "core/CallFuncN.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr int kDimAlpha = 130;

constexpr const char* kSection = "gold_buy_pet";

void showNumber(eng::ui::Text* label, int value, int style) {
    if (label == nullptr) {
        return;
    }
    label->setString(std::to_string(std::abs(value)));
    GameHelper::updateTextLabelWithType(label, style);
}

}  // namespace

GoldBuyPetLayer::GoldBuyPetLayer(const std::string& parameter)
    : PopupView(Rule(kLayoutFile).dim(kDimAlpha).tree(1).vertical().needsContent()), m_sParameter(parameter) {}

GoldBuyPetLayer::~GoldBuyPetLayer() {
    m_buyCallBack.reset();
    m_feedCallBack.reset();
}

// Fills the pet id, mode, feed prices and level, and answers false before the members are touched
// when the shape is wrong. For example "7_1" gives pet 7 in feed mode.
bool GoldBuyPetLayer::readParameter() {
    std::vector<std::string> fields;
    Vesk_Helper::string_split(m_sParameter, fields, "_");
    // The mode is compared as text, so "7_2" and "7_01" are both refused.
    if (fields.size() != 2 || !Vesk_Helper::string_isInteger(fields[0]) || (fields[1] != "0" && fields[1] != "1")) {
        ENG_LOG_WARN("GoldBuyPetLayer: parameter \"%s\" is not <pet id>_<mode 0 or 1>", m_sParameter.c_str());
        return false;
    }
    m_nPetId = Vesk_Helper::string_atoi(fields[0], 0);
    m_nMode = Vesk_Helper::string_atoi(fields[1], 0);
    GameData* data = GameData::getInstance();
    const PetConfigData* row = data->getPetById(m_nPetId);
    if (row == nullptr) {
        ENG_LOG_WARN("GoldBuyPetLayer: pet %d has no row in the pet table", m_nPetId);
        return false;
    }
    // These are pointers into the pet table's own row, not copies, so they hold only while that
    // row's cost list stays in place.
    for (const Macaron& cost : row->m_vFeedCost) {
        m_vFeedCost.push_back(&cost);
    }
    // The level matters only for feeding; a pet without a record counts as level 0 and so gets the
    // first price.
    if (m_nMode == kModeFeed) {
        const PetData* pet = data->getPetData(m_nPetId);
        m_nLevel = pet != nullptr ? pet->m_nLevel : 0;
    }
    return true;
}

// Missing is price minus balance, cut off at 0 for each kind. A price of 500 and 200 against
// balances of 300 and 250 gives 200 and 0 missing.
void GoldBuyPetLayer::computeMissing() {
    GameData* data = GameData::getInstance();
    Macaron price;
    if (m_nMode == kModeBuy) {
        // The row is used without a null check because readParameter has already refused a pet
        // without one; keep that order in init.
        price = data->getPetById(m_nPetId)->m_price;
    } else if (m_nLevel >= 0 && static_cast<size_t>(m_nLevel) < m_vFeedCost.size()) {
        // The pair feedPet charges for the next level; none: nothing missing.
        price = *m_vFeedCost[static_cast<size_t>(m_nLevel)];
    } else {
        // Taking the balances themselves as the price makes both differences 0.
        price = Macaron(data->getMacaron1(), data->getMacaron2());
    }
    m_nMissing1 = std::max(0, price.m_nMacaron1 - data->getMacaron1());
    m_nMissing2 = std::max(0, price.m_nMacaron2 - data->getMacaron2());
    m_nGoldPrice = ResComponent::ChangeMacaronToMoney(m_nMissing1, m_nMissing2);
}

bool GoldBuyPetLayer::init() {
    if (!readParameter()) {
        return false;
    }
    computeMissing();
    return PopupView::init();
}

bool GoldBuyPetLayer::buildContent(const ViewLayout& layout) {
    PopupFrame::setText(layout.find<eng::ui::Text>("BuyMissing"), GameHelper::getLanguageString(kSection, "tips", ""),
                        TEXT_TYEP_BOLD_LANGUAGE);
    showNumber(layout.find<eng::ui::Text>("BuyPetMissingValue_1"), m_nMissing1, TEXT_TYEP_BOLD);
    showNumber(layout.find<eng::ui::Text>("BuyPetMissingValue_2"), m_nMissing2, TEXT_TYEP_BOLD);
    if (auto* gold = layout.find<eng::ui::Text>("BuyPetGoldValue")) {
        showNumber(gold, m_nGoldPrice, TEXT_TYEP_WHITE_SHADOW);
        // Set after the text style, so that 35 stands whatever size the style brings.
        gold->setFontSize(35);
    }
    auto* box = layout.find<eng::ui::ImageView>("MacaronsBoxBg");
    auto* row1 = layout.find<eng::ui::Layout>("MacaronsLayer_1");
    auto* row2 = layout.find<eng::ui::Layout>("MacaronsLayer_2");
    if (box != nullptr && row1 != nullptr && row2 != nullptr) {
        const eng::Size boxSize = box->getContentSize();
        // A box of 400 by 200 puts the remaining row at (120, 50).
        const eng::Vec2 single(boxSize.width / 2.0f + kSingleRowDx, boxSize.height / 2.0f + kSingleRowDy);
        // With both kinds missing the rows keep their layout places. With neither missing this
        // first branch applies, and the second row stays with a 0.
        if (m_nMissing1 == 0) {
            row1->setVisible(false);
            row2->setPosition(single);
        } else if (m_nMissing2 == 0) {
            row2->setVisible(false);
            row1->setPosition(single);
        }
    }
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { close(); });
    TapHandler::attach(layout.find<eng::ui::Button>("BuyButton"), [this] { onBuy(); });
    return true;
}

void GoldBuyPetLayer::onExit() {
    Abs_Vesk_UI_View::onExit();
    // The openers' callbacks hold their openers: let go once the popup is
    // out of the tree.
    m_buyCallBack.reset();
    m_feedCallBack.reset();
}

void GoldBuyPetLayer::onBuy() {
    // The popup stays on screen during its exit, so a tap can still arrive here after a payment.
    if (isClosing()) {
        return;
    }
    GameData* data = GameData::getInstance();
    if (data->getMoney() < m_nGoldPrice) {
        PurchaseViews::open(PurchaseViews::goldShortage(), getParent(), getLocalZOrder() + 10);
        return;
    }
    const bool paid = m_nMode == kModeBuy ? data->buyPet(m_nPetId, 1) : data->feedPet(m_nPetId, m_nGoldPrice);
    // A refused payment ends here: the popup stays open and no callback runs.
    if (!paid) {
        return;
    }
    // The callback is looked up when the exit ends, not now, so it must still be set at that
    // moment; onExit clears it only once the popup leaves the tree.
    closeAnimated([this] {
        OpenerCallback<eng::Ref*, int>& callback = m_nMode == kModeBuy ? m_buyCallBack : m_feedCallBack;
        callback(this, m_nPetId);
    });
}

void GoldBuyPetLayer::close() { closeAnimated(); }

void GoldBuyPetLayer::onKeyBack() { doQuitEvent(); }

void GoldBuyPetLayer::doQuitEvent() { close(); }
