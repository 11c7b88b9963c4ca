/*
 * Shows a data source's cells in a scroll view, keeping nodes in the container just for the
 * indexes in view. reloadData asks for the count and sizes, stores the cell starts in m_offsets
 * and sets the offset; the offset change then runs updateVisibleCells, which retires cells that
 * left the range and requests those that entered. Cells pass from m_cellsUsed to m_cellsFreed, the
 * queue behind dequeueCell. Layout and tap lookup measure distances from the first cell, so
 * top-down order is flipped against the upward y axis.
 */
#include "ui/extension/TableView.h"

#include <algorithm>

#include "base/Log.h"
#include "core/Touch.h"
#include "ui/WidgetFactory.h"

namespace eng {
namespace extension {

TableView::TableView() = default;

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    return ui::finishCreate(new TableView(), [&](TableView* t) {
        // reloadData below already queries the data source, so it must be able to answer while
        // create is still running.
        t->m_dataSource = dataSource;
        if (!t->initWithViewSize(viewSize, nullptr)) return false;
        t->reloadData();
        return true;
    });
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

// Not virtual: set through a ScrollView pointer, a delegate gets scroll and zoom calls but no
// taps.
void TableView::setDelegate(TableViewDelegate* delegate) {
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == m_fillOrder) return;
    m_fillOrder = order;
    if (!m_cellsUsed.empty()) reloadData();
}

void TableView::updateCellOffsets() {
    const ssize_t count = m_dataSource ? std::max<ssize_t>(0, m_dataSource->numberOfCellsInTableView(this)) : 0;
    // Sizes 40, 60 and 50 give 0, 40, 100, 150. The extra entry lets cellStart(idx + 1) serve as
    // the end of the last cell; with no cells a single 0 remains.
    m_offsets.assign(static_cast<size_t>(count) + 1, 0.0f);
    float position = 0.0f;
    for (ssize_t i = 0; i < count; ++i) {
        m_offsets[static_cast<size_t>(i)] = position;
        const Size size = m_dataSource->tableCellSizeForIndex(this, i);
        position += isVertical() ? size.height : size.width;
    }
    m_offsets[static_cast<size_t>(count)] = position;
}

void TableView::updateContentSize() {
    const float length = m_offsets.empty() ? 0.0f : m_offsets.back();
    const Size& view = getViewSize();
    setContentSize(isVertical() ? Size(view.width, length) : Size(length, view.height));
}

void TableView::reloadData() {
    // A copy, because moveCellOutOfSight removes entries from m_cellsUsed.
    const Vector<TableViewCell*> used = m_cellsUsed;
    for (TableViewCell* cell : used) moveCellOutOfSight(cell);
    updateCellOffsets();
    updateContentSize();
    // The first cell at the top (top-down) or at the start.
    if (isVertical() && m_fillOrder == VerticalFillOrder::TOP_DOWN) {
        // Setting the offset notifies even when its value is unchanged, and that is what brings
        // the new cells in.
        setContentOffset(minContainerOffset(), false);
    } else {
        setContentOffset(clampOffset(Vec2::ZERO), false);
    }
}

// With starts 0, 40 and 100, distance 40 gives index 1 and 120 gives 2. Distances outside the
// content are clamped to the first or last cell; -1 means there are no cells.
ssize_t TableView::indexAtDistance(float distance) const {
    const ssize_t count = static_cast<ssize_t>(m_offsets.size()) - 1;
    if (count <= 0) return -1;
    // The last start at or before the distance.
    auto it = std::upper_bound(m_offsets.begin(), m_offsets.end() - 1, distance);
    const ssize_t idx = static_cast<ssize_t>(it - m_offsets.begin()) - 1;
    return std::clamp<ssize_t>(idx, 0, count - 1);
}

Vec2 TableView::positionForIndex(ssize_t idx) const {
    const float start = cellStart(idx);
    if (!isVertical()) return Vec2(start, 0.0f);
    if (m_fillOrder == VerticalFillOrder::BOTTOM_UP) return Vec2(0.0f, start);
    const float length = m_offsets.back();
    // A cell's bottom edge is the length minus its end: for sizes 40, 60 and 50, cell 0 sits at
    // 110 and cell 2 at 0.
    return Vec2(0.0f, length - cellStart(idx + 1));
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    for (TableViewCell* cell : m_cellsUsed) {
        if (cell->getIdx() == idx) return cell;
    }
    return nullptr;
}

std::vector<TableViewCell*> TableView::getCellsInUse() const {
    std::vector<TableViewCell*> cells(m_cellsUsed.begin(), m_cellsUsed.end());
    std::sort(cells.begin(), cells.end(),
              [](const TableViewCell* a, const TableViewCell* b) { return a->getIdx() < b->getIdx(); });
    return cells;
}

TableViewCell* TableView::dequeueCell() {
    if (m_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = m_cellsFreed.at(0);
    // Keeps the cell alive for the caller after the queue lets go of it.
    cell->retain();
    cell->autorelease();
    m_cellsFreed.erase(static_cast<size_t>(0));
    return cell;
}

void TableView::placeCell(TableViewCell* cell, ssize_t idx) {
    cell->setIdx(idx);
    cell->ignoreAnchorPointForPosition(false);
    cell->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    cell->setPosition(positionForIndex(idx));
    if (cell->getParent() != getContainer()) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        getContainer()->addChild(cell);
    }
    if (!m_cellsUsed.contains(cell)) m_cellsUsed.pushBack(cell);
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
    // Holds the cell while it changes lists and leaves its parent.
    const RefPtr<TableViewCell> alive(cell);
    m_cellsUsed.eraseObject(cell);
    m_cellsFreed.pushBack(cell);
    cell->reset();
    if (cell->getParent()) cell->removeFromParentAndCleanup(true);
}

void TableView::updateVisibleCells() {
    const ssize_t count = static_cast<ssize_t>(m_offsets.size()) - 1;
    if (!m_dataSource || count <= 0) {
        const Vector<TableViewCell*> used = m_cellsUsed;
        for (TableViewCell* cell : used) moveCellOutOfSight(cell);
        return;
    }
    // The part of the content inside the view, as distances from its start.
    const Vec2 offset = getContentOffset();
    // The offset is in view units, the cell starts in unscaled container units: at scale 2 a view
    // 200 high covers 100 of content.
    const float scale = getZoomScale() > 0.0f ? getZoomScale() : 1.0f;
    float lo, hi;
    if (isVertical()) {
        const float bottom = -offset.y / scale;
        const float top = (getViewSize().height - offset.y) / scale;
        if (m_fillOrder == VerticalFillOrder::TOP_DOWN) {
            // For length 500, view height 200 and offset -300, bottom is 300 and top 500, so the
            // range runs from 0 to 200.
            lo = m_offsets.back() - top;
            hi = m_offsets.back() - bottom;
        } else {
            lo = bottom;
            hi = top;
        }
    } else {
        lo = -offset.x / scale;
        hi = (getViewSize().width - offset.x) / scale;
    }
    const ssize_t first = indexAtDistance(lo);
    ssize_t last = indexAtDistance(hi);
    // A cell that merely starts at the far edge is not visible: with cells of 50 and hi at 200,
    // index 4 is dropped and 3 is the last.
    if (last > first && cellStart(last) >= hi) --last;

    const Vector<TableViewCell*> used = m_cellsUsed;
    // Retiring comes before requesting, so that the data source can dequeue these very cells in
    // the loop below.
    for (TableViewCell* cell : used) {
        if (cell->getIdx() < first || cell->getIdx() > last) moveCellOutOfSight(cell);
    }
    for (ssize_t idx = first; idx <= last; ++idx) {
        if (cellAtIndex(idx)) continue;
        // A null cell leaves a gap, which is requested again at the next offset change.
        if (TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx)) placeCell(cell, idx);
    }
}

void TableView::updateCellAtIndex(ssize_t idx) {
    const ssize_t count = static_cast<ssize_t>(m_offsets.size()) - 1;
    if (!m_dataSource || idx < 0 || idx >= count) return;
    TableViewCell* old = cellAtIndex(idx);
    if (!old) return;  // not on screen: it is asked for when it scrolls in
    // Queued first so the data source may reuse it. The size is not asked for again; the position
    // comes from the last reloadData.
    moveCellOutOfSight(old);
    if (TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx)) placeCell(cell, idx);
}

void TableView::onContentOffsetChanged() {
    // A data source that scrolls the table from inside tableCellAtIndex
    // must not re-enter the cell update.
    if (!m_updatingCells) {
        m_updatingCells = true;
        updateVisibleCells();
        m_updatingCells = false;
    }
    // The delegate is told after the cell update, so it finds the cells for the new offset in
    // place.
    ScrollView::onContentOffsetChanged();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    // Worked out before the base call, which clears the tracked id.
    const bool tap = touch->getId() == getTrackedTouchId() && !isTouchMoved();
    if (tap && m_tableDelegate && !m_offsets.empty()) {
        const Vec2 p = getContainer()->convertToNodeSpace(touch->getLocation());
        float distance = isVertical() ? p.y : p.x;
        if (isVertical() && m_fillOrder == VerticalFillOrder::TOP_DOWN) distance = m_offsets.back() - distance;
        // indexAtDistance clamps, so without this check a touch beyond the content would count for
        // the first or last cell.
        if (distance >= 0.0f && distance < m_offsets.back()) {
            if (TableViewCell* cell = cellAtIndex(indexAtDistance(distance))) {
                m_tableDelegate->tableCellTouched(this, cell);
            }
        }
    }
    ScrollView::onTouchEnded(touch, event);
}

}  // namespace extension
}  // namespace eng
