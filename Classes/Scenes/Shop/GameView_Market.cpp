/*
 * Runs the shop popup for either silver or gold. The constructor takes the tab and the top-bar
 * flag from the parameter, buildContent fills the rows of both lists, and changeTab makes the list
 * of the chosen tab visible. While the market is in the scene, two notices reach it: selectTab
 * opens the gold offer above it, and buyMoneySuccess answers a completed purchase with the success
 * popup. The tab is not changed after construction, so title, list and purchase filter stay in
 * agreement.
 */
#include "Scenes/Shop/GameView_Market.h"

#include <vector>

#include "Scenes/Shop/GameView_BuySuccess.h"
#include "Scenes/Shop/Gold_Node.h"
#include "Scenes/Shop/Silver_Node.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/PurchaseViews.h"
#include "UI/TapHandler.h"
#include "UI/UpMenuLayer.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/Director.h"
#include "core/LayerColor.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr uint8_t kDimAlpha = 130;
constexpr int kTopBarZOrder = 3;
constexpr int kTreeZOrder = 2;
// The top bar's mode: silver and gold.
constexpr int kTopBarMode = 2;

}  // namespace

GameView_Market::GameView_Market(const std::string& parameter)
    // The engine's visible area decides the orientation.
    : ShopPopup(shopRule(kLayoutFile, kDimAlpha, 0, kTreeZOrder).raise(0.0f, kWideOffsetY).byVisibleArea()) {
    // Anything but two pieces leaves the silver tab without a top bar.
    std::vector<std::string> pieces;
    Vesk_Helper::string_split(parameter, pieces, "_");
    if (pieces.size() == 2) {
        // "1_0" gives tab 1 without a bar. Any number other than 0 in the second piece turns the
        // bar on.
        m_nTab = Vesk_Helper::string_atoi(pieces[0], 0);
        m_bTopBar = Vesk_Helper::string_atoi(pieces[1], 0) != 0;
    }
}

// Without the flag m_pTopBar stays null, which playEntrance checks for.
void GameView_Market::buildParts() {
    if (!m_bTopBar) {
        return;
    }
    m_pTopBar = UpMenuLayer::create(kTopBarMode);
    if (m_pTopBar != nullptr) {
        // A layer ignores its anchor for positioning by default; without this call the anchor set
        // next would not affect where the bar is placed. With it, the position means the middle of
        // the bar's bottom edge.
        m_pTopBar->ignoreAnchorPointForPosition(false);
        m_pTopBar->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        addChild(m_pTopBar, kTopBarZOrder);
    }
}

bool GameView_Market::buildContent(const ViewLayout& layout) {
    auto* title = layout.find<eng::ui::Text>("TitleLabel");
    PopupFrame::setText(title,
                        GameHelper::getLanguageString(m_nTab != kTabSilver ? "buy_gold" : "buy_silver", "title", ""),
                        TEXT_TYEP_BOLD_LANGUAGE);
    m_pSilverListPanel = layout.find<eng::ui::Layout>("SilverListPanel");
    // Rows count from 1, as the panels in the layout do: row 1 works on "SilverListPanel/bg_1".
    // The row nodes become children of the market and so live as long as it does. Both lists are
    // filled whatever the tab, and changeTab only switches visibility.
    for (int n = 1; n <= Silver_Node::kRows; ++n) {
        Silver_Node* row = Silver_Node::create();
        if (row != nullptr) {
            row->initNode(ViewLayout(layout, "SilverListPanel/bg_" + std::to_string(n)), n);
            addChild(row);
        }
    }
    m_pGoldListPanel = layout.find<eng::ui::Layout>("GoldListPanel");
    for (int n = 1; n <= Gold_Node::kRows; ++n) {
        Gold_Node* row = Gold_Node::create();
        if (row != nullptr) {
            row->initNode(ViewLayout(layout, "GoldListPanel/bg_" + std::to_string(n)), n);
            addChild(row);
        }
    }
    TapHandler::attach(layout.find<eng::ui::Button>("btnClose"), [this] {
        // The notice belongs to this button alone; doQuitEvent closes without it.
        close(nullptr, [] { Vesk_App::getInstance()->postNotify("notify_no_more_moves_reset_time", "", true); });
    });
    return true;
}

void GameView_Market::finishBuild() { changeTab(); }

float GameView_Market::playEntrance() {
    const float enter = ShopPopup::playEntrance();
    if (m_pTopBar != nullptr) {
        GameHelper::doEdgeMoveInAnimation(0, m_pTopBar, this, 0.0f, 0.0f, nullptr);
    }
    return enter;
}

void GameView_Market::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    Vesk_App* app = Vesk_App::getInstance();
    app->addNotifyListener("game_notice_select_tab", this, vesk_notify_selector(GameView_Market::selectTab));
    app->addNotifyListener("game_notice_buy_money_success", this,
                           vesk_notify_selector(GameView_Market::buyMoneySuccess));
}

void GameView_Market::fitContent(float width, float height) {
    ShopPopup::fitContent(width, height);
    fitBelowTopBar(m_pTopBar, width, height, false);
}

void GameView_Market::doQuitEvent() { close(nullptr, nullptr); }

// A tab number other than 0 or 1 leaves both panels as the layout has them.
void GameView_Market::changeTab() {
    const auto show = [](eng::ui::Layout* panel, bool shown) {
        if (panel != nullptr) {
            panel->setVisible(shown);
        }
    };
    if (m_nTab == kTabSilver) {
        show(m_pGoldListPanel, false);
        show(m_pSilverListPanel, true);
    } else if (m_nTab == kTabGold) {
        show(m_pGoldListPanel, true);
        show(m_pSilverListPanel, false);
    }
}

// Despite its name it leaves the market's own tab alone and does not interpret the payload beyond
// the empty check.
void GameView_Market::selectTab(const std::string& payload) {
    if (payload.empty()) {
        return;
    }
    PurchaseViews::open(PurchaseViews::goldShortage(), getParent(), getLocalZOrder() + 1);
}

void GameView_Market::buyMoneySuccess(const std::string& payload) {
    std::vector<std::string> pieces;
    Vesk_Helper::string_split(payload, pieces, "_");
    int kind = 0;
    int amount = 0;
    if (pieces.size() == 2) {
        kind = Vesk_Helper::string_atoi(pieces[0], 0);
        amount = Vesk_Helper::string_atoi(pieces[1], 0);
    }
    // On the gold tab "1_100" passes and "0_500" is dropped. The second test also drops kinds
    // other than the two, even if the market was opened with such a number.
    if (kind != m_nTab || (kind != kTabGold && kind != kTabSilver)) {
        return;
    }
    // The popup's item codes differ from the tab numbers: gold "1_100" becomes "-3_100", silver
    // "0_500" becomes "-2_500".
    const std::string item = kind == kTabGold ? "-3_" : "-2_";
    if (auto* popup = GameView_BuySuccess::createMe(item + std::to_string(amount))) {
        // Added to the root layer's content and not to the market, so closing the market does not
        // take the popup with it.
        Vesk_App::getInstance()->getGameLayer()->getContentLayer()->addChild(popup);
    }
}
