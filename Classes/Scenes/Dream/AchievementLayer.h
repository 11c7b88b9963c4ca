#pragma once
// The achievements list the map's achievements button opens: one row per
// achievement with its stage, progress and next reward; a row's claim pays
// the stage's gold, pops the new star and flies a gold coin to the top
// bar's gold counter. Close and the back key play the popup's exit.

#include <functional>
#include <string>
#include <vector>

#include "UI/ClosingGuard.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "object/Vec2.h"
#include "ui/extension/TableView.h"

namespace eng {
class Ref;
namespace ui {
class Layout;
}  // namespace ui
}  // namespace eng
class AchieveData;
class Shader;

class AchievementLayer : public Abs_Vesk_UI_View,
                         public eng::extension::TableViewDataSource,
                         public eng::extension::TableViewDelegate {
public:
    static constexpr const char* kViewName = "AchievementLayer";
    static constexpr const char* kLayoutFile = "AchievementLayer.json";
    // The z-order of the flying coin inside the list.
    static constexpr int kCoinZOrder = 1000;

    VESK_VIEW_CREATE_ME(AchievementLayer)

    bool init() override;
    void changeSize(float width, float height, bool landscape, float scale) override;
    void onKeyBack() override;
    void doQuitEvent() override;

    // The world points to which gold and silver reward icons fly.
    void setAwardGoodsIconWorldPoint(const eng::Vec2& gold, const eng::Vec2& silver) {
        m_goldPoint = gold;
        m_silverPoint = silver;
    }
    const eng::Vec2& getGoldWorldPoint() const { return m_goldPoint; }
    const eng::Vec2& getSilverWorldPoint() const { return m_silverPoint; }

    // The achievements read again from the achievement component.
    void getListData();
    void initAchievementList();
    eng::extension::TableView* getTable() const { return m_pTable; }
    int getRowCount() const { return m_nRowCount; }

    // ---- the table's data source and delegate
    eng::Size cellSizeForTable(eng::extension::TableView* table) override;
    eng::extension::TableViewCell* tableCellAtIndex(eng::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(eng::extension::TableView* table) override;
    void tableCellTouched(eng::extension::TableView* table, eng::extension::TableViewCell* cell) override;

    // Run with the list after a reward was claimed; empty unless the opener
    // sets it.
    std::function<void(eng::Ref* sender)> m_callback;

protected:
    explicit AchievementLayer(const std::string& parameter);
    ~AchievementLayer() override;

private:
    friend class Vesk_Mgr_DynamicView;

    void onRowClaimed(int index, const eng::Vec2& point);

    Shader* m_pDim = nullptr;
    eng::ui::Layout* m_pContentLayer = nullptr;
    eng::extension::TableView* m_pTable = nullptr;
    eng::Vec2 m_goldPoint;
    eng::Vec2 m_silverPoint;
    std::vector<AchieveData*> m_vAchievements;
    int m_nRowCount = 0;
    ClosingGuard m_closing;
};
