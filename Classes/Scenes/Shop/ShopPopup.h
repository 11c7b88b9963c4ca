#pragma once
// The purchase popups' setting of the popup base: the horizontal entrance
// and exit, on a wide (or square) screen a panel taller than 0.9 of the
// height scaled to exactly that share, the popup's own dim alpha, z-orders
// and offset of the panel on a wide screen. The close runs the popup's own
// steps after the exit, then removes it. Without a layout the popup is an
// empty dim layer that still closes in the same order.

#include <functional>

#include "UI/PopupView.h"

namespace eng {
namespace ui {
class Text;
}  // namespace ui
}  // namespace eng

class ShopPopup : public PopupView {
public:
    static constexpr double kWideHeightShare = 0.9;

    // A label style and then, when `fontSize` is above 0, that font size;
    // nothing for a null text.
    static void styleLabel(eng::ui::Text* label, int style, int fontSize);

protected:
    // The purchase popups' rule for the layout file, the dim layer's alpha
    // and z-order and the tree's z-order; a popup adds its panel's offset.
    static Rule shopRule(const char* layoutFile, int dimAlpha, int dimZOrder, int treeZOrder) {
        return Rule(layoutFile)
            .dim(dimAlpha, dimZOrder)
            .tree(treeZOrder)
            .wideShare(kWideHeightShare, ShareSum::kDouble);
    }
    explicit ShopPopup(const Rule& rule) : PopupView(rule) {}
    ~ShopPopup() override = default;

    // The exit animation, then `first`, then `last` (either may be empty),
    // then the removal. Nothing once closing.
    void close(std::function<void()> first, std::function<void()> last);
};
