#pragma once
// The shop window: three tabs, gift packs, the tools mall and silver packs
// bought with gold. The gift and mall tabs list their rows, built once; the
// silver tab shows the market's five silver rows. The window routes what a
// row reports: the award popup after a gift pack, the success popup after
// a mall item or a silver pack, the gold offer when gold is short, and its
// own silver tab when silver is short for a mall item. Everything it opens
// goes on its parent at its own z-order; the window stays beneath.
//
// Parameter: the tab in decimal (1 when empty; one that does not start
// with a number is tab 0, which leaves the layout's tabs as they are).

#include <string>

#include "Scenes/Shop/ShopPopup.h"

namespace eng {
namespace ui {
class Button;
class ListView;
class Widget;
}  // namespace ui
}  // namespace eng

class CommodityNode;
class GiftNode;
class Vesk_Mgr_DynamicView;

class ShopSystem : public ShopPopup {
public:
    enum ShopType { GIFT_SHOP = 1, TOOLS_SHOP = 2, SILVER_SHOP = 3 };

    static constexpr const char* kViewName = "ShopSystem";
    static constexpr const char* kLayoutFile = "ShopSystem.json";
    // The panel sits this far below the centre of a wide screen.
    static constexpr float kWideOffsetY = -20.0f;

    VESK_VIEW_CREATE_ME(ShopSystem)

    bool buildContent(const ViewLayout& layout) override;
    void finishBuild() override;
    void onEnter() override;
    void doQuitEvent() override;

    void switchShop(int type);
    void initGiftList();
    void initMallList();
    // The gold offer beside the window; the payload is not read.
    void buyFailCallBack(const std::string& payload);
    // "0_<silver>" on the silver tab shows the silver success popup.
    void buySilverSuccess(const std::string& payload);

    int getCurrentTab() const { return m_nCurrentShop; }
    eng::ui::ListView* getGiftList() const { return m_pGiftListView; }
    eng::ui::ListView* getMallList() const { return m_pMallListView; }
    // The item of the success popup for a mall award type.
    static int itemOfAwardType(int awardType);

protected:
    explicit ShopSystem(const std::string& parameter);
    ~ShopSystem() override = default;

private:
    friend class Vesk_Mgr_DynamicView;

    void onGiftBought(GiftNode* row, bool success);
    void onMallBought(CommodityNode* row, bool success, int awardType, int amount, int price);
    void openBeside(eng::Node* view);
    void selectTab(int type);

    eng::ui::Button* m_pGiftShopButton = nullptr;
    eng::ui::Button* m_pToolsShopButton = nullptr;
    eng::ui::Button* m_pSilverShopButton = nullptr;
    eng::ui::Widget* m_pGiftShopLayer = nullptr;
    eng::ui::Widget* m_pToolsShopLayer = nullptr;
    eng::ui::Widget* m_pSilverShopLayer = nullptr;
    eng::ui::ListView* m_pGiftListView = nullptr;
    eng::ui::ListView* m_pMallListView = nullptr;
    int m_nCurrentShop = GIFT_SHOP;
};
