#pragma once
// The purchase screens other screens open, by view name through the view
// registry, and the shortage rule that picks the gold offer. A screen opens
// one beside itself with open(); until a purchase screen is registered the
// opener logs and nothing opens.

#include <string>

#include "Vesk/Vesk_UI_ViewInfo.h"

namespace eng {
class Node;
}  // namespace eng

class Abs_Vesk_UI_View;

class PurchaseViews {
public:
    PurchaseViews() = delete;

    static constexpr const char* kBuyLifes = "GameView_BuyLifes";
    static constexpr const char* kShopSystem = "ShopSystem";
    static constexpr const char* kFirstBuy = "GameView_FirstBuy";
    static constexpr const char* kMarket = "GameView_Market";

    // The buy-lives dialog as the top bar opens it ("1": from the bar).
    static Vesk_UI_ViewInfo buyLifes();
    // The shop window on its silver tab ("3").
    static Vesk_UI_ViewInfo silverShop();
    // The shortage rule: short of gold, the player is offered the first
    // purchase (empty parameter) while none has been made, otherwise the
    // market on its gold tab without a top bar of its own ("1_0").
    static Vesk_UI_ViewInfo goldShortage();

    // Creates the registered view and adds it to `parent` at `zOrder`.
    // Null, with one log line, when there is no parent, the name is not
    // registered or the view does not build.
    static Abs_Vesk_UI_View* open(const Vesk_UI_ViewInfo& view, eng::Node* parent, int zOrder);
};
