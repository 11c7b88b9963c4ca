#pragma once
// The purchase success popup: the icon and the name of what was bought,
// "×<count>" under the icon, a fixed tip and a continue button. The
// parameter is the item and the count joined by "_": -1 lives, -2 silver,
// -3 gold, a tool id below 101, 101 and 102 two further kinds; anything
// else keeps the layout's icon and title. It changes no player state and
// posts nothing; both buttons and the back key close it.

#include <string>

#include "Scenes/Shop/ShopPopup.h"

namespace eng {
namespace ui {
class ImageView;
class Text;
}  // namespace ui
}  // namespace eng

class ViewLayout;
class Vesk_Mgr_DynamicView;

class GameView_BuySuccess : public ShopPopup {
public:
    static constexpr const char* kViewName = "GameView_BuySuccess";
    static constexpr const char* kLayoutFile = "BuyTool_Success.json";
    static constexpr int kItemLives = -1;
    static constexpr int kItemSilver = -2;
    static constexpr int kItemGold = -3;
    static constexpr int kFirstFurtherKind = 101;
    static constexpr int kLastFurtherKind = 102;
    // The scale of the silver and gold icons.
    static constexpr float kCurrencyIconScale = 1.85f;
    // A tool's picture is raised by this much.
    static constexpr float kToolIconRise = 20.0f;
    // The panel sits this far below the centre of a wide screen.
    static constexpr float kWideOffsetY = -20.0f;

    VESK_VIEW_CREATE_ME(GameView_BuySuccess)

    bool buildContent(const ViewLayout& layout) override;
    void onKeyBack() override;
    void doQuitEvent() override;

    int getItem() const { return m_nItem; }
    int getCount() const { return m_nCount; }

protected:
    explicit GameView_BuySuccess(const std::string& parameter);
    ~GameView_BuySuccess() override = default;

private:
    friend class Vesk_Mgr_DynamicView;

    // The icon and the title of the item (the layout's for an unknown one).
    void showItem(eng::ui::ImageView* icon, eng::ui::Text* title) const;

    int m_nItem = 0;
    int m_nCount = 0;
};
