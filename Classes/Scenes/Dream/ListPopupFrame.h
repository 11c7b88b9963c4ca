#pragma once
// What the rows of the achievements and daily-tasks lists share: the cell
// size, the table's z-order in the panel, the row's layout, its labels and
// the touched-cell log line. The lists themselves stand on ListPopup.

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
class ViewLayout;

class ListPopupFrame {
public:
    ListPopupFrame() = delete;
    // On a wide screen a list's panel taller than this share of the height
    // is scaled to exactly that share.
    static constexpr float kWideHeightShare = 0.85f;
    static constexpr float kCellWidth = 540.0f;
    static constexpr float kCellHeight = 120.0f;
    static constexpr int kTableZOrder = 2;

    static void logCellTouched(const eng::extension::TableViewCell* cell);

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
