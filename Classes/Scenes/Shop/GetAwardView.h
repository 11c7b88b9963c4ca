#pragma once
// The award popup: what a purchase or a gift has just granted, one row per
// reward (its icon, its longer side 75 units, and "×<amount>"), from the
// award text the granting code stored (GameData::setAwardInfo: type and
// amount pairs joined by "|"), read once when the popup is made. It grants
// nothing; OK, Close and the back key close it.

#include <string>
#include <vector>

#include "Scenes/Shop/ShopPopup.h"

namespace eng {
namespace ui {
class ListView;
}  // namespace ui
}  // namespace eng

class Vesk_Mgr_DynamicView;

class GetAwardView : public ShopPopup {
public:
    static constexpr const char* kViewName = "GetAwardView";
    static constexpr const char* kLayoutFile = "GetAwardView.json";
    static constexpr float kRowWidth = 500.0f;
    static constexpr float kRowHeight = 100.0f;
    // The longer side of a row's icon.
    static constexpr float kIconSide = 75.0f;
    // The panel sits this far below the centre of a wide screen.
    static constexpr float kWideOffsetY = -20.0f;

    VESK_VIEW_CREATE_ME(GetAwardView)

    bool buildContent(const ViewLayout& layout) override;
    void finishBuild() override;
    void onKeyBack() override;
    void doQuitEvent() override;

    // One row per whole pair of the award list; an unpaired last number is
    // left out, and a type without an icon keeps the gold icon.
    void initAwardList();

    const std::vector<int>& getAwardList() const { return m_vAwardList; }
    eng::ui::ListView* getListWidget() const { return m_pAwardList; }

protected:
    explicit GetAwardView(const std::string& parameter);
    ~GetAwardView() override = default;

private:
    friend class Vesk_Mgr_DynamicView;

    eng::ui::ListView* m_pAwardList = nullptr;
    std::vector<int> m_vAwardList;
};
