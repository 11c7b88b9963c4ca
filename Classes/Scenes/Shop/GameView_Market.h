#pragma once
// The market: a modal popup that sells one kind, chosen by its parameter
// (the tab and the top-bar flag joined by "_": "1_0" the gold tab without
// the top bar, "0_1" the silver tab with it). The gold tab lists five gold
// packs bought in the store, the silver tab five silver packs bought with
// gold. A refused exchange opens the gold offer above the market; a
// completed purchase of the market's own kind opens the success popup on
// the root layer's content. The close button tells the out-of-moves offer
// to restart its countdown ("notify_no_more_moves_reset_time"); the back
// key closes quietly.

#include <string>

#include "Scenes/Shop/ShopPopup.h"

namespace eng {
namespace ui {
class Layout;
}  // namespace ui
}  // namespace eng

class UpMenuLayer;
class Vesk_Mgr_DynamicView;

class GameView_Market : public ShopPopup {
public:
    static constexpr const char* kViewName = "GameView_Market";
    static constexpr const char* kLayoutFile = "Market.json";
    static constexpr int kTabSilver = 0;
    static constexpr int kTabGold = 1;
    // The panel sits this far below the centre of a wide screen.
    static constexpr float kWideOffsetY = -40.0f;

    VESK_VIEW_CREATE_ME(GameView_Market)

    bool buildContent(const ViewLayout& layout) override;
    void onEnter() override;
    void doQuitEvent() override;

    // "game_notice_select_tab": any payload but the empty one opens the
    // gold offer at the market's z-order + 1 beside it.
    void selectTab(const std::string& payload);
    // "game_notice_buy_money_success": "<kind>_<amount>" ("5": kind 0,
    // amount 0); a purchase of the tab's kind opens the success popup.
    void buyMoneySuccess(const std::string& payload);
    // Shows the list of the current tab.
    void changeTab();

    int getTab() const { return m_nTab; }
    bool hasTopBar() const { return m_bTopBar; }
    UpMenuLayer* getTopBar() const { return m_pTopBar; }
    eng::ui::Layout* getSilverListPanel() const { return m_pSilverListPanel; }
    eng::ui::Layout* getGoldListPanel() const { return m_pGoldListPanel; }

protected:
    explicit GameView_Market(const std::string& parameter);
    ~GameView_Market() override = default;

    void buildParts() override;
    void finishBuild() override;
    float playEntrance() override;
    // The panel kept below the top bar.
    void fitContent(float width, float height) override;

private:
    friend class Vesk_Mgr_DynamicView;

    UpMenuLayer* m_pTopBar = nullptr;
    eng::ui::Layout* m_pSilverListPanel = nullptr;
    eng::ui::Layout* m_pGoldListPanel = nullptr;
    int m_nTab = kTabSilver;
    bool m_bTopBar = false;
};
