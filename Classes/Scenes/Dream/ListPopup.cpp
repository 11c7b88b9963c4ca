/*
 * Runs the table shared by the list popups: addTable builds it, the table then asks this class for
 * the cell size, the row count and the rows, and the subclass supplies the rows through newRow and
 * fillRow. The subclass must set the row count before addTable, because the table is loaded inside
 * it.
 */
#include "Scenes/Dream/ListPopup.h"

#include "GameData/GameData.h"
#include "Scenes/Dream/ListPopupFrame.h"
#include "ui/Layout.h"

ListPopup::ListPopup(const char* layoutFile)
    : PopupView(Rule(layoutFile)
                    .dim(kDimOpacity)
                    .tree(1)
                    .wideShare(ListPopupFrame::kWideHeightShare, ShareSum::kShareFirst)
                    .needsTree()
                    .needsContent()) {}

ListPopup::~ListPopup() {
    m_callback = nullptr;
    // The top bar's counters stop waiting for coins once the list is gone.
    GameData::getInstance()->setIsControlMoneyChange(false);
}

void ListPopup::onKeyBack() { doQuitEvent(); }

void ListPopup::doQuitEvent() { closeAnimated(); }

void ListPopup::addTable(const eng::Size& size, const eng::Vec2& position, bool loadFirst) {
    eng::extension::TableView* table = eng::extension::TableView::create(this, size);
    if (table == nullptr || m_pContentLayer == nullptr) {
        m_pTable = nullptr;
        return;
    }
    m_pContentLayer->addChild(table, ListPopupFrame::kTableZOrder);
    table->setDirection(eng::extension::ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(eng::extension::TableView::VerticalFillOrder::TOP_DOWN);
    table->setBounceable(true);
    table->setContentOffset(eng::Vec2(0.0f, 0.0f), false);
    table->setDelegate(this);
    if (loadFirst) {
        table->reloadData();
    }
    table->ignoreAnchorPointForPosition(false);
    table->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    table->setPosition(position);
    if (!loadFirst) {
        table->reloadData();
    }
    // Stored only after the load: while reloadData asks for rows, m_pTable does not yet point to
    // this table, so the data source works with the table passed to it.
    m_pTable = table;
}

eng::Size ListPopup::cellSizeForTable(eng::extension::TableView* /*table*/) {
    return eng::Size(ListPopupFrame::kCellWidth, ListPopupFrame::kCellHeight);
}

ssize_t ListPopup::numberOfCellsInTableView(eng::extension::TableView* /*table*/) { return m_nRowCount; }

eng::extension::TableViewCell* ListPopup::tableCellAtIndex(eng::extension::TableView* table, ssize_t idx) {
    // A reused row still carries the content of its former index, so fillRow has to overwrite
    // whatever differs between rows.
    eng::extension::TableViewCell* row = table->dequeueCell();
    if (row == nullptr) {
        row = newRow();
    }
    if (row == nullptr) {
        return eng::extension::TableViewCell::create();
    }
    row->setIdx(idx);
    const int index = static_cast<int>(idx);
    // With 3 rows, indexes 0 to 2 are filled; another index gets its cell back unfilled, which
    // keeps fillRow from reading past the list.
    if (idx >= 0 && index < m_nRowCount) {
        fillRow(row, index);
    }
    return row;
}

void ListPopup::tableCellTouched(eng::extension::TableView* /*table*/, eng::extension::TableViewCell* cell) {
    ListPopupFrame::logCellTouched(cell);
}
