/*
 * Pairs each purchase screen's registered name with its parameter, and turns such a pair into a
 * child of the caller's node. The pair functions create nothing, so a caller can pick a screen
 * first and open it later. open() checks the parent and the name before it creates the view.
 */
#include "UI/PurchaseViews.h"

#include "GameData/GameData.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "core/Node.h"

Vesk_UI_ViewInfo PurchaseViews::buyLifes() { return Vesk_UI_ViewInfo{kBuyLifes, "1"}; }

Vesk_UI_ViewInfo PurchaseViews::silverShop() { return Vesk_UI_ViewInfo{kShopSystem, "3"}; }

Vesk_UI_ViewInfo PurchaseViews::goldShortage() {
    // The first-purchase offer needs isFirstCharge() to be false; true leads on to the market.
    if (!GameData::getInstance()->isFirstCharge()) {
        return Vesk_UI_ViewInfo{kFirstBuy, ""};
    }
    return Vesk_UI_ViewInfo{kMarket, "1_0"};
}

Abs_Vesk_UI_View* PurchaseViews::open(const Vesk_UI_ViewInfo& view, eng::Node* parent, int zOrder) {
    if (parent == nullptr) {
        ENG_LOG_WARN("view [%s] not opened: no parent", view.m_sName.c_str());
        return nullptr;
    }
    if (!Vesk_Mgr_DynamicView::isRegistered(view.m_sName)) {
        ENG_LOG_WARN("view [%s] is not registered", view.m_sName.c_str());
        return nullptr;
    }
    Abs_Vesk_UI_View* created = Vesk_Mgr_DynamicView::createView(view.m_sName, view.m_sParameter);
    if (created == nullptr) {
        ENG_LOG_WARN("view [%s] with [%s] did not build", view.m_sName.c_str(), view.m_sParameter.c_str());
        return nullptr;
    }
    parent->addChild(created, zOrder);
    return created;
}
