#pragma once
// What the achievements and daily-tasks lists share, on the popup base:
// the setting (the dim layer black at alpha 130, the layout's tree at
// z-order 1, on a wide screen a panel taller than 85 % of the height scaled
// to exactly 85 %; the layout and its panel are required), the table of
// rows inside the panel and its data source (fixed cells, the row count,
// a row from the reuse queue or a new one, filled by the list), the touched
// cell's log line, the points the reward coins fly to, the opener's
// callback, and the top bar's counters released when the list goes.

#include <functional>

#include "UI/PopupView.h"
#include "object/Size.h"
#include "object/Vec2.h"
#include "ui/extension/TableView.h"

namespace eng {
class Ref;
}  // namespace eng

class ListPopup : public PopupView,
                  public eng::extension::TableViewDataSource,
                  public eng::extension::TableViewDelegate {
public:
    // The z-order of a flying coin inside the list.
    static constexpr int kCoinZOrder = 1000;
    static constexpr int kDimOpacity = 130;

    void onKeyBack() override;
    // The popup's exit.
    void doQuitEvent() override;

    // The world points to which gold and silver reward icons fly.
    void setAwardGoodsIconWorldPoint(const eng::Vec2& gold, const eng::Vec2& silver) {
        m_goldPoint = gold;
        m_silverPoint = silver;
    }
    const eng::Vec2& getGoldWorldPoint() const { return m_goldPoint; }
    const eng::Vec2& getSilverWorldPoint() const { return m_silverPoint; }

    eng::extension::TableView* getTable() const { return m_pTable; }
    int getRowCount() const { return m_nRowCount; }

    // ---- the table's data source and delegate
    eng::Size cellSizeForTable(eng::extension::TableView* table) override;
    // The row from the reuse queue, else a new one (newRow()); a plain cell
    // when none can be made; filled (fillRow()) for an index in the list.
    eng::extension::TableViewCell* tableCellAtIndex(eng::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(eng::extension::TableView* table) override;
    void tableCellTouched(eng::extension::TableView* table, eng::extension::TableViewCell* cell) override;

    // Run with the list after a claim or a change; empty unless the opener
    // sets it.
    std::function<void(eng::Ref* sender)> m_callback;

protected:
    explicit ListPopup(const char* layoutFile);
    ~ListPopup() override;

    // A new row of the list's kind; null when it cannot be made.
    virtual eng::extension::TableViewCell* newRow() = 0;
    // The row of list index `index` (0 to the row count less 1) filled.
    virtual void fillRow(eng::extension::TableViewCell* row, int index) = 0;

    // The vertical, bounceable table filled from the top, anchored by its
    // centre at `position` in the content panel; loaded before it is placed
    // when `loadFirst`, else after.
    void addTable(const eng::Size& size, const eng::Vec2& position, bool loadFirst);
    void setRowCount(int count) { m_nRowCount = count; }

    eng::extension::TableView* m_pTable = nullptr;

private:
    eng::Vec2 m_goldPoint;
    eng::Vec2 m_silverPoint;
    int m_nRowCount = 0;
};
