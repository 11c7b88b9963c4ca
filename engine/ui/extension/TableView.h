#pragma once
// A scroll view of equally or individually sized cells that come from a
// data source. Only the cells inside the view exist: a cell that scrolls
// out goes to a reuse queue, from which the data source takes cells back
// with dequeueCell when it is asked for a new one. After reloadData the
// first cell shows at the top (vertical) or at the left (horizontal).

#include <vector>

#include "object/Vector.h"
#include "ui/extension/ScrollView.h"
#include "ui/extension/TableViewCell.h"

namespace eng {
namespace extension {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The size of cell idx; by default cellSizeForTable.
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return Size::ZERO;
    }
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap (a touch that did not move) on a cell.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;

    void setDataSource(TableViewDataSource* source) { m_dataSource = source; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    // Also the scroll delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return m_tableDelegate; }

    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }

    // Asks the data source for everything again: every cell goes to the
    // reuse queue, the content size is recomputed, the first cell shows.
    void reloadData();
    // Asks the data source for cell idx again when it is on screen.
    void updateCellAtIndex(ssize_t idx);
    // The cell showing idx, or null when it is not on screen.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // A cell from the reuse queue, or null. The caller checks its type.
    TableViewCell* dequeueCell();

    // Cells on screen, in index order.
    std::vector<TableViewCell*> getCellsInUse() const;
    size_t getReuseQueueSize() const { return m_cellsFreed.size(); }

protected:
    TableView();

    void onContentOffsetChanged() override;
    void onTouchEnded(Touch* touch, Event* event) override;

private:
    bool isVertical() const { return getDirection() != Direction::HORIZONTAL; }
    void updateCellOffsets();
    void updateContentSize();
    // Start of cell idx along the scrolling axis, from the content's start.
    float cellStart(ssize_t idx) const { return m_offsets[static_cast<size_t>(idx)]; }
    // Index of the cell covering the distance from the content's start.
    ssize_t indexAtDistance(float distance) const;
    Vec2 positionForIndex(ssize_t idx) const;
    void placeCell(TableViewCell* cell, ssize_t idx);
    void moveCellOutOfSight(TableViewCell* cell);
    void updateVisibleCells();

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    VerticalFillOrder m_fillOrder = VerticalFillOrder::BOTTOM_UP;
    // m_offsets[i] = start of cell i; one more entry for the total length.
    std::vector<float> m_offsets;
    Vector<TableViewCell*> m_cellsUsed;
    Vector<TableViewCell*> m_cellsFreed;
    bool m_updatingCells = false;
};

}  // namespace extension
}  // namespace eng
