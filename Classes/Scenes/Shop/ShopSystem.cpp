/*
 * Runs the shop window with its gift, tools and silver tabs. buildContent binds the layers,
 * buttons and silver rows, then finishBuild fills the gift and mall lists and shows the starting
 * tab. Rows carry out their own purchases and report back through callbacks, which open a success
 * view, the gold offer or the silver tab. m_nCurrentShop is the shared state: it drives the tab
 * display and decides whether a silver purchase notice is shown.
 */
#include "Scenes/Shop/ShopSystem.h"

#include <cstdlib>
#include <vector>

#include "GameData/AwardGranter.h"
#include "GameData/GameData.h"
#include "GameData/GameData_Codes.h"
#include "GameData/GiftConfigData.h"
#include "GameData/GiftData.h"
#include "GameData/MallConfigData.h"
#include "GameData/MallData.h"
#include "Scenes/Shop/CommodityNode.h"
#include "Scenes/Shop/GameView_BuySuccess.h"
#include "Scenes/Shop/GetAwardView.h"
#include "Scenes/Shop/GiftNode.h"
#include "Scenes/Shop/Silver_Node.h"
#include "UI/GameHelper.h"
#include "UI/PurchaseViews.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/ListView.h"

namespace {

constexpr uint8_t kDimAlpha = 180;
constexpr int kTreeZOrder = 1;

// What a tab shows: which layer, and each tab button's picture and flip.
struct TabLook {
    bool gift, tools, silver;
    const char* giftButton;
    bool giftFlipped;
    const char* toolsButton;
    const char* silverButton;
    bool silverFlipped;
};

// One entry per tab, in the order gift, tools, silver. The shown tab's own button takes the
// "_close" picture and the other two take "_open". The outer buttons share one pair of pictures
// and are mirrored where needed; the middle one has its own pair.
const TabLook kTabLooks[] = {
    {true, false, false, "btn_huodong_close.png", false, "btn_huodong2_open.png", "btn_huodong_open.png", false},
    {false, true, false, "btn_huodong_open.png", true, "btn_huodong2_close.png", "btn_huodong_open.png", false},
    {false, false, true, "btn_huodong_open.png", true, "btn_huodong2_open.png", "btn_huodong_close.png", true},
};

void showLayer(eng::Node* layer, bool shown) {
    if (layer != nullptr) {
        layer->setVisible(shown);
    }
}

// With `flips` false the button's present mirroring is left alone, and `flipped` is ignored.
void skinTab(eng::ui::Button* button, const char* picture, bool flipped, bool flips) {
    if (button == nullptr) {
        return;
    }
    button->loadTextures(picture, "", "", eng::ui::TextureResType::PLIST);
    if (flips) {
        button->setFlippedX(flipped);
    }
}

}  // namespace

ShopSystem::ShopSystem(const std::string& parameter)
    : ShopPopup(shopRule(kLayoutFile, kDimAlpha, 0, kTreeZOrder).raise(0.0f, kWideOffsetY)) {
    // An empty parameter keeps the member's initial tab. Other text is parsed as a decimal tab
    // number, and switchShop checks its range.
    if (!parameter.empty()) {
        m_nCurrentShop = static_cast<int>(std::strtol(parameter.c_str(), nullptr, 10));
    }
}

bool ShopSystem::buildContent(const ViewLayout& layout) {
    if (m_pContentLayer != nullptr) {
        m_pContentLayer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    }
    m_pGiftShopLayer = layout.find<eng::ui::Layout>("GiftShopLayer");
    m_pToolsShopLayer = layout.find<eng::ui::Layout>("ToolsShopLayer");
    m_pSilverShopLayer = layout.find<eng::ui::Layout>("SilverShopLayer");
    m_pGiftListView = layout.find<eng::ui::ListView>("GiftListView");
    m_pMallListView = layout.find<eng::ui::ListView>("MallListView");
    for (int n = 1; n <= Silver_Node::kRows; ++n) {
        Silver_Node* row = Silver_Node::create();
        if (row == nullptr) {
            continue;
        }
        // Each silver row is bound to a scope of the shop's layout, "SilverShopLayer/bg_1" for the
        // first. The node itself becomes a child of the shop, which keeps it alive as long as the
        // window.
        row->initNode(ViewLayout(layout, "SilverShopLayer/bg_" + std::to_string(n)), n);
        addChild(row);
    }
    m_pGiftShopButton = layout.find<eng::ui::Button>("GiftShopButton");
    m_pToolsShopButton = layout.find<eng::ui::Button>("ToolsShopButton");
    m_pSilverShopButton = layout.find<eng::ui::Button>("SilverShopButton");
    TapHandler::attach(m_pGiftShopButton, [this] { selectTab(GIFT_SHOP); });
    TapHandler::attach(m_pToolsShopButton, [this] { selectTab(TOOLS_SHOP); });
    TapHandler::attach(m_pSilverShopButton, [this] { selectTab(SILVER_SHOP); });
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { doQuitEvent(); });
    return true;
}

void ShopSystem::finishBuild() {
    initGiftList();
    initMallList();
    // Called directly, because selectTab would see that this tab is already current and return
    // without drawing it.
    switchShop(m_nCurrentShop);
}

void ShopSystem::onEnter() {
    ShopPopup::onEnter();
    Vesk_App* app = Vesk_App::getInstance();
    // Here this notice opens the gold offer and leaves the tab as it is, whatever its name
    // suggests.
    app->addNotifyListener("game_notice_select_tab", this, vesk_notify_selector(ShopSystem::buyFailCallBack));
    app->addNotifyListener("game_notice_buy_money_success", this, vesk_notify_selector(ShopSystem::buySilverSuccess));
}

void ShopSystem::selectTab(int type) {
    // Tapping the current tab does nothing, which also saves loading the button pictures again.
    if (m_nCurrentShop == type) {
        return;
    }
    m_nCurrentShop = type;
    switchShop(type);
}

void ShopSystem::switchShop(int type) {
    // Guards the table index below. A number out of range leaves the layers and buttons as they
    // are.
    if (type < GIFT_SHOP || type > SILVER_SHOP) {
        return;
    }
    // The index is the tab number less one, so the tab constants must run from 1 in the table's
    // order.
    const TabLook& look = kTabLooks[type - 1];
    showLayer(m_pGiftShopLayer, look.gift);
    showLayer(m_pToolsShopLayer, look.tools);
    showLayer(m_pSilverShopLayer, look.silver);
    skinTab(m_pGiftShopButton, look.giftButton, look.giftFlipped, true);
    skinTab(m_pToolsShopButton, look.toolsButton, false, false);
    skinTab(m_pSilverShopButton, look.silverButton, look.silverFlipped, true);
}

void ShopSystem::initGiftList() {
    if (m_pGiftListView == nullptr) {
        return;
    }
    // Emptying the list first means a repeated call rebuilds the rows instead of doubling them.
    m_pGiftListView->removeAllItems();
    GameData* state = GameData::getInstance();
    std::vector<GiftData*> packs;
    state->getGiftDataList(packs);
    for (const GiftData* pack : packs) {
        const GiftConfigData* config = state->getGiftConfigData(pack->m_nId);
        // A pack without a configuration has no rewards or prices to show, so it gets no row.
        if (config == nullptr) {
            continue;
        }
        GiftNode* row = GiftNode::create(pack->m_nId, config->m_vAwardTypes, config->m_vAwardCounts,
                                         config->m_nOldPrice, config->m_nPrice);
        if (row == nullptr) {
            continue;
        }
        // The row calls this after its own purchase attempt. The captured shop must outlive the
        // row, which holds because the row sits in the shop's list.
        row->m_pCallback = [this](GiftNode* bought, bool success) { onGiftBought(bought, success); };
        m_pGiftListView->pushBackCustomItem(row);
    }
}

void ShopSystem::initMallList() {
    if (m_pMallListView == nullptr) {
        return;
    }
    m_pMallListView->removeAllItems();
    GameData* state = GameData::getInstance();
    std::vector<MallData*> items;
    state->getMallDataList(items);
    for (const MallData* item : items) {
        const MallConfigData* config = state->getMallConfigDataByID(item->m_nId);
        if (config == nullptr) {
            continue;
        }
        CommodityNode* row =
            CommodityNode::create(item->m_nId, config->m_nAwardType, config->m_nCount, config->m_nPrice);
        if (row == nullptr) {
            continue;
        }
        // The row passes the type, amount and price along, so onMallBought needs no second lookup.
        row->m_pCallback = [this](CommodityNode* bought, bool success, int awardType, int amount, int price) {
            onMallBought(bought, success, awardType, amount, price);
        };
        m_pMallListView->pushBackCustomItem(row);
    }
}

void ShopSystem::openBeside(eng::Node* view) {
    if (view != nullptr && getParent() != nullptr) {
        // Added to the shop's parent at the shop's own z-order. Among siblings of equal order the
        // later one is drawn on top, so the view covers the shop, which stays open.
        getParent()->addChild(view, getLocalZOrder());
    }
}

void ShopSystem::onGiftBought(GiftNode* /*row*/, bool success) {
    if (!success) {
        buyFailCallBack("");
        return;
    }
    // The row has stored the award text.
    openBeside(GetAwardView::createMe(""));
}

int ShopSystem::itemOfAwardType(int awardType) {
    // Lives are item -1; a tool its id; anything else 0.
    return awardType == AwardType_Lives ? -1 : AwardGranter::toolOf(awardType);
}

void ShopSystem::onMallBought(CommodityNode* /*row*/, bool success, int awardType, int amount, int price) {
    if (success) {
        // The parameter is item and amount joined by "_": three lives give "-1_3", and two of tool
        // 7 give "7_2".
        openBeside(
            GameView_BuySuccess::createMe(std::to_string(itemOfAwardType(awardType)) + "_" + std::to_string(amount)));
        return;
    }
    // A failed purchase with a price below 1 leads to the silver tab instead of the gold offer.
    // The tab is stored as well as drawn, so that selectTab and buySilverSuccess see the right
    // one.
    if (price < 1) {
        m_nCurrentShop = SILVER_SHOP;
        switchShop(SILVER_SHOP);
        return;
    }
    buyFailCallBack("");
}

// Serves both as a notice listener and as a direct call from the purchase callbacks, so the
// payload is ignored.
void ShopSystem::buyFailCallBack(const std::string& /*payload*/) {
    PurchaseViews::open(PurchaseViews::goldShortage(), getParent(), getLocalZOrder());
}

void ShopSystem::buySilverSuccess(const std::string& payload) {
    std::vector<std::string> pieces;
    Vesk_Helper::string_split(payload, pieces, "_");
    const int kind = pieces.size() == 2 ? Vesk_Helper::string_atoi(pieces[0]) : 0;
    const int amount = pieces.size() == 2 ? Vesk_Helper::string_atoi(pieces[1]) : 0;
    // On the silver tab "0_500" has kind 0 and amount 500 and opens the success view with
    // "-2_500". Another kind, or another tab being shown, opens nothing.
    if (m_nCurrentShop == SILVER_SHOP && kind == 0) {
        openBeside(GameView_BuySuccess::createMe("-2_" + std::to_string(amount)));
    }
}

void ShopSystem::doQuitEvent() { close(nullptr, nullptr); }
