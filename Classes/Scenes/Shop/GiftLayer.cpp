/*
 * Offers one gift pack and carries out its purchase. The id parsed in the constructor selects the
 * pack: init refuses the view when no configuration was found, buildContent fills the widgets, and
 * buy spends through GameData. A successful purchase starts the exit, and the exit's first step
 * stores the award text and adds the award view to the same parent.
 */
#include "Scenes/Shop/GiftLayer.h"

#include <cstdlib>

#include "GameData/GameData.h"
#include "GameData/GiftConfigData.h"
#include "Scenes/Shop/GetAwardView.h"
#include "Scenes/Shop/GiftNode.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/PurchaseViews.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr uint8_t kDimAlpha = 180;
constexpr int kTreeZOrder = 1;
const eng::Color4B kWhite(255, 255, 255, 255);

}  // namespace

GiftLayer::GiftLayer(const std::string& parameter)
    : ShopPopup(shopRule(kLayoutFile, kDimAlpha, 0, kTreeZOrder).raise(0.0f, kWideOffsetY)),
      m_nGiftId(static_cast<int>(std::strtol(parameter.c_str(), nullptr, 10))) {
    // A parameter without leading digits parses as 0 and is looked up as pack 0. The reward lists
    // are copied, so the widgets and the later award text use the same pairs.
    if (const GiftConfigData* pack = GameData::getInstance()->getGiftConfigData(m_nGiftId)) {
        m_bConfigured = true;
        m_vAwardTypes = pack->m_vAwardTypes;
        m_vAwardCounts = pack->m_vAwardCounts;
    }
}

bool GiftLayer::init() {
    // Refused before the base init runs, so no popup is built for an unknown pack.
    if (!m_bConfigured) {
        ENG_LOG_WARN("gift offer: no gift pack %d", m_nGiftId);
        return false;
    }
    return ShopPopup::init();
}

bool GiftLayer::buildContent(const ViewLayout& layout) {
    const GiftConfigData* pack = GameData::getInstance()->getGiftConfigData(m_nGiftId);
    if (pack == nullptr) {
        return true;
    }
    if (m_pContentLayer != nullptr) {
        m_pContentLayer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    }
    GiftNode::showTitle(layout, m_nGiftId, false);
    if (auto* old = layout.find<eng::ui::Text>("OldValueLabel")) {
        old->setString(std::to_string(pack->m_nOldPrice));
        // Size 0 keeps the font size as it is. White is set after the style so that it is the
        // colour that stays.
        styleLabel(old, TEXT_TYEP_BOLD_SHADOW, 0);
        old->setTextColor(kWhite);
    }
    if (auto* price = layout.find<eng::ui::Text>("NewValueLabel")) {
        price->setString(std::to_string(pack->m_nPrice));
        styleLabel(price, TEXT_TYEP_BOLD, 0);
    }
    PopupFrame::setText(layout.find<eng::ui::Text>("BuyLabel"), GameHelper::getLanguageString("gift", "buy_button", ""),
                        TEXT_TYEP_WHITE_SHADOW);
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { doQuitEvent(); });
    TapHandler::attach(layout.find<eng::ui::Button>("BuyButton"), [this] { buy(); });
    GiftNode::showAwards(layout, m_vAwardTypes, m_vAwardCounts);
    return true;
}

void GiftLayer::buy() {
    // A tap that arrives during the exit animation would otherwise call buyGift again.
    if (isClosing()) {
        return;
    }
    // On failure the offer is not closed, so the player can return to it from the gold offer.
    if (!GameData::getInstance()->buyGift(m_nGiftId)) {
        PurchaseViews::open(PurchaseViews::goldShortage(), getParent(), getLocalZOrder());
        return;
    }
    // The pack is already bought at this point. The award view opens in the first step, after the
    // exit but before the removal, while this popup still has its parent and members.
    close(
        [this] {
            // The award popup reads the text when it is made.
            GameData::getInstance()->setAwardInfo(GiftNode::awardText(m_vAwardTypes, m_vAwardCounts));
            GetAwardView* awards = GetAwardView::createMe("");
            if (awards != nullptr && getParent() != nullptr) {
                getParent()->addChild(awards, getLocalZOrder());
            }
        },
        nullptr);
}

void GiftLayer::doQuitEvent() { close(nullptr, nullptr); }
