#pragma once
// What the achievements and daily-tasks lists share: the table of rows
// inside the content panel, the layout of the panel (centred; on a wide
// screen a panel taller than 85 % of the height scaled to exactly 85 %),
// the close by the popup's exit and the touched-cell log line.

#include <string>

#include "object/Size.h"
#include "object/Vec2.h"
#include "ui/extension/TableView.h"

namespace eng {
class Node;
namespace ui {
class Text;
}  // namespace ui
}  // namespace eng
class ClosingGuard;
class Shader;
class ViewLayout;

class ListPopupFrame {
public:
    ListPopupFrame() = delete;
    static constexpr float kWideHeightShare = 0.85f;
    static constexpr float kCellWidth = 540.0f;
    static constexpr float kCellHeight = 120.0f;
    static constexpr int kTableZOrder = 2;

    // A vertical, bounceable table filled from the top, fed and heard by
    // `owner`, anchored by its centre at `position` in the content panel.
    // Loaded when `load` (the tasks' list loads it after placing it).
    template <class Owner>
    static eng::extension::TableView* addTable(Owner* owner, eng::Node* content, const eng::Size& size,
                                               const eng::Vec2& position, bool loadFirst) {
        return addTable(static_cast<eng::extension::TableViewDataSource*>(owner),
                        static_cast<eng::extension::TableViewDelegate*>(owner), content, size, position, loadFirst);
    }
    static eng::extension::TableView* addTable(eng::extension::TableViewDataSource* source,
                                               eng::extension::TableViewDelegate* delegate, eng::Node* content,
                                               const eng::Size& size, const eng::Vec2& position, bool loadFirst);
    // The panel centred in width x height (its actions stopped unless the
    // popup is closing), the dim layer over the whole view, the wide rule.
    static void layout(eng::Node* view, eng::Node* content, Shader* dim, float width, float height, bool closing);
    // The popup's exit, then the view leaves its parent; once per popup.
    static void close(eng::Node* view, eng::Node* content, ClosingGuard& closing);
    static void logCellTouched(const eng::extension::TableViewCell* cell);

    // The row for cell idx: one from the table's reuse queue, else a new
    // one (Row::create()); null when none can be made.
    template <class Row>
    static Row* rowFor(eng::extension::TableView* table, ssize_t idx) {
        auto* row = dynamic_cast<Row*>(table->dequeueCell());
        if (row == nullptr) {
            row = Row::create();
        }
        if (row != nullptr) {
            row->setIdx(idx);
        }
        return row;
    }
    // A row's own layout added to it at (0, 0), the row sized as a cell;
    // false when the layout did not load.
    static bool addRowLayout(eng::Node* row, const ViewLayout& layout);
    // A text with its label style, then the font size (when above 0), then
    // fitted on one line into its tagged box (when `fitted`). Nothing for a
    // null text.
    static void setLabel(eng::ui::Text* label, const std::string& text, int style, int fontSize, bool fitted);
    // Where a widget stands in the world (its position through its parent):
    // the start of a reward coin's flight.
    static eng::Vec2 worldPositionOf(const eng::Node* node);
};
