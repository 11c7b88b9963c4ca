#include <gmock/gmock.h>

#include "ui/Button.h"
#include "ui/extension/TableView.h"
#include "UIFixture.h"

namespace eng {
namespace extension {
namespace {

using testing::ElementsAre;

// Cells of a subclass, so that the reuse path can check the type as game
// code does.
class RowCell : public TableViewCell {
public:
    static RowCell* create() {
        auto* cell = new RowCell();
        cell->init();
        cell->autorelease();
        return cell;
    }
    int fills = 0;
};

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    Size cellSizeForTable(TableView*) override { return cellSize; }
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        asked.push_back(idx);
        auto* cell = dynamic_cast<RowCell*>(table->dequeueCell());
        if (!cell) {
            cell = RowCell::create();
            ++created;
            if (withButtons) {
                ui::Button* button = ui::Button::create("", "", "");
                button->ignoreContentAdaptWithSize(false);
                button->setContentSize(Size(200, 60));
                button->setPosition(270, 50);
                button->setName("Award");
                cell->addChild(button);
            }
        }
        ++cell->fills;
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void scrollViewDidScroll(ScrollView* view) override { scrolls.push_back(view->getContentOffset()); }

    Size cellSize = Size(540, 100);
    // Rows with a 200 x 60 button in their middle.
    bool withButtons = false;
    ssize_t count = 100;
    int created = 0;
    std::vector<ssize_t> asked;
    std::vector<ssize_t> touched;
    std::vector<Vec2> scrolls;
};

class TableViewTest : public ui::UIFixture {
protected:
    // 540 x 630 at (100, 50), vertical, top-down.
    TableView* makeTable() {
        TableView* table = TableView::create(&rows, Size(540, 630));
        table->setDirection(ScrollView::Direction::VERTICAL);
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        table->setBounceable(false);
        table->setDelegate(&rows);
        table->setPosition(100, 50);
        scene->addChild(table);
        table->reloadData();
        return table;
    }

    static std::vector<ssize_t> indices(const TableView* table) {
        std::vector<ssize_t> out;
        for (TableViewCell* cell : table->getCellsInUse()) out.push_back(cell->getIdx());
        return out;
    }

    Rows rows;
};

TEST_F(TableViewTest, OnlyVisibleCellsExistAndTheFirstIsAtTheTop) {
    TableView* table = makeTable();
    EXPECT_EQ(table->getContainerSize(), Size(540, 10000));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -9370));
    EXPECT_THAT(indices(table), ElementsAre(0, 1, 2, 3, 4, 5, 6));
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 7u);
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 9900));
    EXPECT_EQ(table->cellAtIndex(6)->getPosition(), Vec2(0, 9300));
    EXPECT_EQ(table->cellAtIndex(7), nullptr);
    EXPECT_FALSE(rows.scrolls.empty()) << "reloadData moves the offset, the delegate hears it";
}

TEST_F(TableViewTest, ScrollingReusesDequeuedCells) {
    TableView* table = makeTable();
    const int createdAtStart = rows.created;
    TableViewCell* firstCell = table->cellAtIndex(0);

    table->setContentOffset(Vec2(0, -9370 + 250));
    EXPECT_THAT(indices(table), ElementsAre(2, 3, 4, 5, 6, 7, 8));
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(rows.created, createdAtStart) << "cells 7 and 8 came from the reuse queue";
    EXPECT_EQ(table->getReuseQueueSize(), 0u);
    EXPECT_TRUE(table->cellAtIndex(7) == firstCell || table->cellAtIndex(8) == firstCell);

    // A long jump: every cell is refilled, none is created.
    table->setContentOffset(Vec2(0, -5000));
    EXPECT_THAT(indices(table), ElementsAre(43, 44, 45, 46, 47, 48, 49));
    EXPECT_EQ(rows.created, createdAtStart);
    EXPECT_EQ(table->cellAtIndex(45)->getPosition(), Vec2(0, 10000 - 4600));

    // Dragging works the same way.
    input()->drag(Vec2(300, 300), Vec2(300, 500), 10);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -4800));
    EXPECT_THAT(indices(table), ElementsAre(45, 46, 47, 48, 49, 50, 51));
    // Between rows, eight of them show at once in 630 points: one more cell
    // was needed, and that is all the table ever made.
    EXPECT_EQ(rows.created, createdAtStart + 1);
    EXPECT_EQ(table->getReuseQueueSize(), 1u);
}

TEST_F(TableViewTest, UpdateReloadAndTaps) {
    TableView* table = makeTable();
    rows.asked.clear();
    table->updateCellAtIndex(3);
    table->updateCellAtIndex(50);  // off screen: nothing to do
    EXPECT_THAT(rows.asked, ElementsAre(3));
    EXPECT_EQ(table->cellAtIndex(3)->getIdx(), 3);

    // Fewer rows than fit: the first still shows at the top of the view.
    rows.count = 3;
    table->setContentOffset(Vec2(0, -6000));
    table->reloadData();
    EXPECT_EQ(table->getContainerSize(), Size(540, 300));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 330));
    EXPECT_THAT(indices(table), ElementsAre(0, 1, 2));

    // Row 1 spans world y 50 + 330 + 100 .. +200.
    input()->tap(300, 530);
    input()->drag(Vec2(300, 530), Vec2(300, 600), 4);  // a drag is no tap
    EXPECT_THAT(rows.touched, ElementsAre(1));

    rows.count = 0;
    table->reloadData();
    EXPECT_TRUE(indices(table).empty());
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);
}

TEST_F(TableViewTest, BottomUpAndHorizontalTables) {
    // Bottom-up: cell 0 at the bottom of the content, shown first.
    TableView* up = TableView::create(&rows, Size(540, 630));
    scene->addChild(up);
    EXPECT_EQ(up->getVerticalFillOrder(), TableView::VerticalFillOrder::BOTTOM_UP);
    EXPECT_EQ(up->getContentOffset(), Vec2(0, 0));
    EXPECT_THAT(indices(up), ElementsAre(0, 1, 2, 3, 4, 5, 6));
    EXPECT_EQ(up->cellAtIndex(2)->getPosition(), Vec2(0, 200));
    up->removeFromParent();

    rows.cellSize = Size(150, 630);
    TableView* across = TableView::create(&rows, Size(540, 630));
    across->setDirection(ScrollView::Direction::HORIZONTAL);
    across->reloadData();
    scene->addChild(across);
    EXPECT_EQ(across->getContainerSize(), Size(15000, 630));
    EXPECT_THAT(indices(across), ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(across->cellAtIndex(3)->getPosition(), Vec2(450, 0));
    across->setContentOffset(Vec2(-400, 0));
    EXPECT_THAT(indices(across), ElementsAre(2, 3, 4, 5, 6));
}

TEST_F(TableViewTest, ADragOnAButtonInACellScrollsTheTable) {
    rows.withButtons = true;
    // Anchored at its centre, as the lists of the game place their tables.
    TableView* table = TableView::create(&rows, Size(540, 630));
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setBounceable(false);
    table->setDelegate(&rows);
    table->ignoreAnchorPointForPosition(false);
    table->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    table->setPosition(640, 360);  // the view spans x 370..910, y 45..675
    scene->addChild(table);
    table->reloadData();

    // Row 0 is at the top: its button's centre is at (640, 625).
    auto* button = dynamic_cast<ui::Button*>(table->cellAtIndex(0)->getChildByName("Award"));
    ASSERT_NE(button, nullptr);
    auto& events = record(button);
    input()->tap(640, 625);
    EXPECT_THAT(events, ElementsAre(ui::Widget::TouchEventType::BEGAN, ui::Widget::TouchEventType::ENDED));
    EXPECT_THAT(rows.touched, ElementsAre(0));

    // Row 6 shows only its top 30 points (y 45..75); its button spans
    // y -5..55 and is hit only where the view shows it.
    auto* cut = dynamic_cast<ui::Button*>(table->cellAtIndex(6)->getChildByName("Award"));
    ASSERT_NE(cut, nullptr);
    auto& cutEvents = record(cut);
    input()->tap(640, 40);
    EXPECT_TRUE(cutEvents.empty());
    input()->tap(640, 50);
    EXPECT_EQ(cutEvents.size(), 2u);

    events.clear();
    const Vec2 before = table->getContentOffset();
    input()->drag(Vec2(640, 625), Vec2(640, 425), 10);
    EXPECT_THAT(events, ElementsAre(ui::Widget::TouchEventType::BEGAN, ui::Widget::TouchEventType::CANCELED));
    EXPECT_EQ(table->getContentOffset(), before) << "dragging down at the top stays at the top";
    input()->drag(Vec2(640, 425), Vec2(640, 625), 10);
    EXPECT_EQ(table->getContentOffset(), before + Vec2(0, 200));
    EXPECT_THAT(rows.touched, ElementsAre(0, 6)) << "drags are no taps";
}

}  // namespace
}  // namespace extension
}  // namespace eng
