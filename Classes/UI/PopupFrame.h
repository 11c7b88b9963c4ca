#pragma once
// What the popups share: the dim layer over the whole view, the layout
// panel "ContentLayer" that carries the visible box and its enter and
// remove animations, and the placement of both when the view's size
// changes (the general dialogs centre the panel; the purchase popups
// follow layout(), which also scales a panel too tall for a wide screen).

#include <cstdint>
#include <string>

#include "object/Rect.h"

namespace eng {
class Node;
namespace ui {
class Layout;
class Text;
}  // namespace ui
}  // namespace eng

class Shader;
class ViewLayout;

class PopupFrame {
public:
    PopupFrame() = delete;

    // The general dialogs' dim: black at this alpha.
    static constexpr int kDimOpacity = 180;

    // The black dim layer at `opacity`, added to the view; null when it
    // cannot be made.
    static Shader* addDim(eng::Node* view, int zOrder, int opacity = kDimOpacity);
    // The layout's "ContentLayer", anchored and placed by its centre; null
    // (with the layout's log line) when the layout has none.
    static eng::ui::Layout* findContent(const ViewLayout& layout);
    // The content panel at the centre of a view of width x height, its
    // running actions stopped first unless `keepActions` (a closing panel
    // keeps its remove animation); the dim layer covering the view. Null
    // parts are left out.
    static void centre(eng::Node* view, eng::Node* content, Shader* dim, float width, float height, bool keepActions);
    // The popup layout: centre() with the panel then moved up by `offsetY`
    // (negative: down). On a tall screen the panel is at scale 1; on a wide
    // (or square) one a panel whose unscaled height is more than 0.9 of
    // `height` is scaled to exactly 0.9 of it, a lower one keeps its scale.
    static constexpr double kWideHeightShare = 0.9;
    static void layout(eng::Node* view, eng::Node* content, Shader* dim, float width, float height, bool tall,
                       float offsetY, bool keepActions);

    // The panel kept inside the view of width x height, after the popup's
    // own placement and scale: when what it draws (its own rectangle when
    // it fills it with a colour, and each shown picture, text and button
    // inside it, at its scale) reaches past the view's edges, its scale
    // is lowered about its anchor until it fits
    // sideways from where it stands (entrance animations bring a panel
    // back to its x) and is no taller than the view; then, when it still
    // reaches past the top or the bottom, it is moved up or down by as
    // much. A panel that fits is left as it is; a closing one
    // (`keepActions`) is not touched.
    static void fit(eng::Node* view, eng::Node* content, float width, float height, bool keepActions);
    // fit() for a node of which only a part must fit: `drawn` is that part's
    // box in the view's units.
    static void fitDrawn(eng::Node* view, eng::Node* content, const eng::Rect& drawn, float width, float height);
    // The same below a bar along the view's top (the currency bar): the
    // panel keeps inside the part of the view under the bar's bottom edge.
    // A missing or hidden bar leaves the whole view.
    static void fitBelow(eng::Node* view, eng::Node* content, const eng::Node* bar, float width, float height,
                         bool keepActions);
    // The box of what the node and its shown descendants draw, in world
    // units; a clipping layout or scroll view counts by its own rectangle.
    // Zero when nothing is drawn.
    static eng::Rect drawnWorldBox(const eng::Node* node);

    // What a popup's destructor does with its content panel: a popup dropped
    // before it was shown never ran its entrance, which would keep the
    // panel (and what it holds) alive; the entrance is stopped.
    static void dropContent(eng::Node* content);

    // A label style applied to the text, which is then fitted into its
    // parent (GameHelper's text fitting with an empty box). Nothing for a
    // null text.
    static void styleText(eng::ui::Text* label, int style);
    // The text set, then styled and fitted as above.
    static void setText(eng::ui::Text* label, const std::string& text, int style);
};
