#pragma once
// The achievements list the map's achievements button opens: one row per
// achievement with its stage, progress and next reward; a row's claim pays
// the stage's gold, pops the new star and flies a gold coin to the top
// bar's gold counter. Close and the back key play the popup's exit.

#include <functional>
#include <string>
#include <vector>

#include "Scenes/Dream/ListPopup.h"

namespace eng {
class Ref;
namespace ui {
class Layout;
}  // namespace ui
}  // namespace eng
class AchieveData;

class AchievementLayer : public ListPopup {
public:
    static constexpr const char* kViewName = "AchievementLayer";
    static constexpr const char* kLayoutFile = "AchievementLayer.json";

    VESK_VIEW_CREATE_ME(AchievementLayer)

    // The achievements read again from the achievement component.
    void getListData();
    void initAchievementList();

protected:
    explicit AchievementLayer(const std::string& parameter);
    ~AchievementLayer() override;

    bool buildContent(const ViewLayout& layout) override;
    eng::extension::TableViewCell* newRow() override;
    void fillRow(eng::extension::TableViewCell* row, int index) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void onRowClaimed(int index, const eng::Vec2& point);

    std::vector<AchieveData*> m_vAchievements;
};
