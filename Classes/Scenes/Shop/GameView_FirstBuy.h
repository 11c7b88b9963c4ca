#pragma once
// The first-purchase offer: gold pack 1 for "$0.99" (once "$9.99") with
// what the first purchase brings, 5 lives, 3 of tool 3 and 100 gold. The
// buy button starts the store purchase and the offer waits: the economy
// grants the first-purchase reward when any first gold purchase completes
// and posts "notify_get_first_recharge", on which every offer in the scene
// closes into the award popup. However it closes (button, back key or
// purchase) it posts "notify_no_more_moves_reset_time" once.
//
// The gold offer that every screen short of gold opens is
// PurchaseViews::goldShortage(): this offer before the first purchase, the
// market's gold tab after it.

#include <string>

#include "Scenes/Shop/ShopPopup.h"

namespace eng {
namespace ui {
class Button;
}  // namespace ui
}  // namespace eng

class Vesk_Mgr_DynamicView;

class GameView_FirstBuy : public ShopPopup {
public:
    static constexpr const char* kViewName = "GameView_FirstBuy";
    static constexpr const char* kLayoutFile = "FirstBuyLayer.json";

    VESK_VIEW_CREATE_ME(GameView_FirstBuy)

    bool buildContent(const ViewLayout& layout) override;
    void onEnter() override;
    void doQuitEvent() override;

    // "notify_get_first_recharge": the exit, then the award popup at the
    // offer's z-order beside it, then the offer goes.
    void firstBuySuccess(const std::string& payload);

    eng::ui::Button* getBuyButton() const { return m_pBuyButton; }

protected:
    explicit GameView_FirstBuy(const std::string& parameter);
    ~GameView_FirstBuy() override = default;

private:
    friend class Vesk_Mgr_DynamicView;

    static void postResetTime();

    eng::ui::Button* m_pBuyButton = nullptr;
};
