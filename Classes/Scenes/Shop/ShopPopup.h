#pragma once
// What the purchase popups share: the dim layer over the whole view, the
// layout file's tree with its "ContentLayer" (the visible panel, which
// carries the entrance and the exit), the popup layout of a size change
// (PopupFrame::layout), and the close: the exit animation on the panel,
// then the popup's own steps, then its removal from its parent. A popup
// on its way out starts no second close and keeps its exit through a size
// change. Without a layout the popup is an empty dim layer that still
// closes in the same order.

#include <cstdint>
#include <functional>

#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
namespace ui {
class Layout;
class Text;
}  // namespace ui
}  // namespace eng

class Shader;
class ViewLayout;

class ShopPopup : public Abs_Vesk_UI_View {
public:
    eng::ui::Layout* getContentLayer() const { return m_pContentLayer; }
    Shader* getShader() const { return m_pShader; }
    bool isClosing() const { return m_bClosing; }

    // A label style and then, when `fontSize` is above 0, that font size;
    // nothing for a null text.
    static void styleLabel(eng::ui::Text* label, int style, int fontSize);

protected:
    ShopPopup() = default;
    ~ShopPopup() override;

    // Adds the dim layer (black at `dimAlpha`, at `dimZOrder`), then the
    // tree of the layout file at `treeZOrder`, and finds the content
    // layer. The loaded layout is the caller's for its own lookups.
    void buildFrame(const ViewLayout& layout, uint8_t dimAlpha, int dimZOrder, int treeZOrder);
    // The two steps of buildFrame, for a popup that adds a child between.
    void addDimLayer(uint8_t dimAlpha, int dimZOrder);
    void addTree(const ViewLayout& layout, int treeZOrder);
    // The size hook's work: the base changeSize, then the popup layout.
    void layoutFrame(float width, float height, bool tall, float offsetY);
    // The exit animation, then `first`, then `last` (either may be empty),
    // then the removal. Nothing once closing.
    void close(std::function<void()> first, std::function<void()> last);

    Shader* m_pShader = nullptr;
    eng::ui::Layout* m_pContentLayer = nullptr;

private:
    bool m_bClosing = false;
};
