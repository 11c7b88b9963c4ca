/*
 * Turns a node tree into a flat list of boxes, then tests that list. collect makes a Walk, which
 * goes down the tree depth first and hands the path, the current view and the current clip from
 * parent to child as arguments, so siblings do not affect one another; what is shown becomes an
 * Item. check compares each box with the area, and each label with the labels and buttons of its
 * view. Items hold plain node pointers and check climbs their parents, so the tree must live until
 * check returns.
 */
#include "support/ScreenFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "Vesk/Abs_Vesk_UI_View.h"
#include "core/LayerColor.h"
#include "core/Node.h"
#include "object/AffineTransform.h"
#include "render/ClippingNode.h"
#include "render/Label.h"
#include "render/MenuItem.h"
#include "render/ProgressTimer.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/ScrollView.h"
#include "ui/TextBMFont.h"
#include "ui/extension/ScrollView.h"

namespace orbis::test {

namespace {

// The text a label shows, or null for a node that is no label.
const std::string* labelText(const eng::Node* node) {
    // The pointer is to the string the widget hands out by reference, so use it only while the
    // node lives and keeps its text.
    if (const auto* text = dynamic_cast<const eng::ui::Text*>(node)) {
        return &text->getString();
    }
    if (const auto* font = dynamic_cast<const eng::ui::TextBMFont*>(node)) {
        return &font->getString();
    }
    if (const auto* label = dynamic_cast<const eng::Label*>(node)) {
        return &label->getString();
    }
    return nullptr;
}

bool isBlank(const std::string& text) {
    // An empty string counts as blank too: all_of holds over an empty range.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
}

// The order decides: a node that shows text is a Label before the button and picture tests are
// reached. Plain nodes, clipping nodes and unfilled layouts give none; they are not listed, but
// the walk still passes through them to their children.
std::optional<ScreenFit::Kind> kindOf(const eng::Node* node) {
    if (labelText(node) != nullptr) {
        return ScreenFit::Kind::Label;
    }
    if (dynamic_cast<const eng::ui::Button*>(node) != nullptr || dynamic_cast<const eng::MenuItem*>(node) != nullptr) {
        return ScreenFit::Kind::Button;
    }
    if (dynamic_cast<const eng::ui::ImageView*>(node) != nullptr || dynamic_cast<const eng::Sprite*>(node) != nullptr ||
        dynamic_cast<const eng::Scale9Sprite*>(node) != nullptr ||
        dynamic_cast<const eng::ProgressTimer*>(node) != nullptr ||
        dynamic_cast<const eng::LayerColor*>(node) != nullptr) {
        return ScreenFit::Kind::Picture;
    }
    // A panel that fills its rectangle with a colour.
    if (const auto* layout = dynamic_cast<const eng::ui::Layout*>(node)) {
        if (layout->getBackGroundColorType() != eng::ui::BackGroundColorType::NONE &&
            layout->getBackGroundColorOpacity() > 0) {
            return ScreenFit::Kind::Picture;
        }
    }
    return std::nullopt;
}

// How a node without a name is told apart in a path.
std::string unnamed(const eng::Node* node) {
    if (const std::string* text = labelText(node)) {
        // Keeps 24 bytes, not characters, and turns line breaks into spaces so that a fault stays
        // on one line.
        std::string shown = text->substr(0, 24);
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        return "Label \"" + shown + (text->size() > 24 ? "...\"" : "\"");
    }
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node)) {
        const std::string frame = sprite->getFrameName();
        return "Sprite " + (frame.empty() ? sprite->getTextureKey() : frame);
    }
    if (const auto* image = dynamic_cast<const eng::ui::ImageView*>(node)) {
        return "ImageView " + image->getTextureName();
    }
    if (const auto* button = dynamic_cast<const eng::ui::Button*>(node)) {
        return "Button " + button->getNormalTextureName();
    }
    if (dynamic_cast<const eng::Scale9Sprite*>(node) != nullptr) {
        return "Scale9Sprite";
    }
    if (dynamic_cast<const eng::MenuItem*>(node) != nullptr) {
        return "MenuItem";
    }
    if (dynamic_cast<const eng::ProgressTimer*>(node) != nullptr) {
        return "ProgressTimer";
    }
    if (dynamic_cast<const eng::LayerColor*>(node) != nullptr) {
        return "LayerColor";
    }
    // Called only for nodes that kindOf accepted, so what is left here is a layout filled with a
    // colour.
    return "Layout";
}

// Holds what stays the same for a whole pass, the transform into the reference's units and the
// output list; what changes from node to node travels through visit's arguments.
class Walk {
public:
    // With a reference at the origin scaled by 2, a node at world x 200 is told as 100.
    Walk(const eng::Node* reference, std::vector<ScreenFit::Item>* out)
        : m_toReference(reference->getWorldToNodeAffineTransform()), m_out(out) {}

    // Lists the node if it is shown, then visits its children under the clip they are drawn in. A
    // parent comes before its children and siblings keep their order in getChildren, which fixes
    // the order of the items and so of the faults.
    void visit(const eng::Node* node, const std::string& path, const eng::Node* view,
               const std::optional<eng::Rect>& clip) {
        // Ends the whole branch, so a hidden ancestor needs no test of its own further down.
        // Opacity does not end it: each node is judged by its displayed opacity.
        if (!node->isVisible()) {
            return;
        }
        std::string here = path;
        // A view starts the path anew, so a popup's widgets carry the popup's type and not the
        // screen's. A node with no name that is no view adds nothing for its children.
        if (const auto* asView = dynamic_cast<const Abs_Vesk_UI_View*>(node)) {
            view = node;
            here = asView->getViewType().empty() ? "view" : asView->getViewType();
        } else if (!node->getName().empty()) {
            here = path + "/" + node->getName();
        }
        const eng::Rect box = boxOf(node);
        std::optional<eng::Rect> shownBox = box;
        if (clip) {
            shownBox = cut(box, *clip);
        }
        if (const std::optional<ScreenFit::Kind> kind = kindOf(node)) {
            const std::string* text = labelText(node);
            const bool hasText = text == nullptr || !isBlank(*text);
            // Without a clip shownBox is set even for a node of no size, so the size needs its own
            // test.
            if (shownBox && hasText && node->getDisplayedOpacity() > 0 && box.size.width > 0 && box.size.height > 0) {
                const std::string name = node->getName().empty() ? path + "/" + unnamed(node) : here;
                m_out->push_back(ScreenFit::Item{*kind, name, *shownBox, node, view});
            }
        }
        const std::optional<eng::Rect> inner = clipOf(node, clip);
        // An empty inner has two meanings: no limit for a node that does not clip, nothing left
        // for one that does. Only the second may end the branch.
        if (!inner.has_value() && isClipping(node)) {
            return;  // everything below is cut away
        }
        for (const eng::Node* child : node->getChildren()) {
            visit(child, here, view, inner);
        }
    }

private:
    eng::Rect boxOf(const eng::Node* node) const {
        const eng::Rect local(eng::Vec2::ZERO, node->getContentSize());
        return eng::RectApplyAffineTransform(
            local, eng::AffineTransformConcat(node->getNodeToWorldAffineTransform(), m_toReference));
    }

    // The part of the box inside the clip; none when nothing is left.
    static std::optional<eng::Rect> cut(const eng::Rect& box, const eng::Rect& clip) {
        // Edges that only touch leave nothing: a box from 100 to 200 under a clip that starts at
        // 200 gives x0 and x1 both 200.
        const float x0 = std::max(box.getMinX(), clip.getMinX());
        const float y0 = std::max(box.getMinY(), clip.getMinY());
        const float x1 = std::min(box.getMaxX(), clip.getMaxX());
        const float y1 = std::min(box.getMaxY(), clip.getMaxY());
        if (x1 <= x0 || y1 <= y0) {
            return std::nullopt;
        }
        return eng::Rect(x0, y0, x1 - x0, y1 - y0);
    }

    // A scroll view is a window whether or not it clips: what lies past
    // it is reached by scrolling.
    static bool isClipping(const eng::Node* node) {
        if (const auto* layout = dynamic_cast<const eng::ui::Layout*>(node)) {
            return layout->isClippingEnabled() || dynamic_cast<const eng::ui::ScrollView*>(node) != nullptr;
        }
        if (dynamic_cast<const eng::extension::ScrollView*>(node) != nullptr) {
            return true;
        }
        if (const auto* clipper = dynamic_cast<const eng::ClippingNode*>(node)) {
            // An inverted clipper shows its children outside the stencil, which one rectangle
            // cannot express, so it sets no limit.
            return !clipper->isInverted();
        }
        return false;
    }

    // The clip the node's children are drawn under.
    std::optional<eng::Rect> clipOf(const eng::Node* node, const std::optional<eng::Rect>& outer) const {
        if (!isClipping(node)) {
            return outer;
        }
        std::optional<eng::Rect> own;
        if (const auto* clipper = dynamic_cast<const eng::ClippingNode*>(node)) {
            // The clip is one rectangle round all the stencil's parts: parts from 0 to 50 and from
            // 100 to 150 give 0 to 150, gap included. A stencil with no parts leaves own empty,
            // and visit skips the children.
            for (const eng::Rect& world : clipper->getStencilWorldRects()) {
                const eng::Rect part = eng::RectApplyAffineTransform(world, m_toReference);
                own = own ? own->unionWithRect(part) : part;
            }
        } else {
            own = boxOf(node);
        }
        if (!own) {
            return std::nullopt;
        }
        // Nested windows narrow each other: one from 100 to 300 inside one from 200 to 400 leaves
        // 200 to 300.
        return outer ? cut(*own, *outer) : own;
    }

    eng::AffineTransform m_toReference;
    std::vector<ScreenFit::Item>* m_out;
};

bool holds(const std::string& path, const std::string& part) {
    // find reports an empty part in every path, so without the first test an allowance with a
    // blank node would excuse everything.
    return !part.empty() && path.find(part) != std::string::npos;
}

// The climb starts at the parent, so a node is not its own ancestor. check asks both ways round,
// which lets a caption lie in its own button.
bool isAncestor(const eng::Node* maybe, const eng::Node* node) {
    for (const eng::Node* p = node->getParent(); p != nullptr; p = p->getParent()) {
        if (p == maybe) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<ScreenFit::Item> ScreenFit::collect(const eng::Node* root, const eng::Node* reference) {
    std::vector<Item> items;
    if (root == nullptr || reference == nullptr) {
        return items;
    }
    // The root also stands in as the view, so nodes with no view above them share one and are
    // compared with each other.
    Walk(reference, &items).visit(root, "", root, std::nullopt);
    return items;
}

std::string ScreenFit::describe(const eng::Rect& box) {
    char text[96];
    std::snprintf(text, sizeof(text), "(%.1f, %.1f, %.1f, %.1f)", static_cast<double>(box.origin.x),
                  static_cast<double>(box.origin.y), static_cast<double>(box.size.width),
                  static_cast<double>(box.size.height));
    return text;
}

std::vector<std::string> ScreenFit::check(const std::vector<Item>& items, const eng::Rect& area,
                                          const Allowances& allowed) {
    std::vector<std::string> faults;
    const auto allowedOutside = [&allowed](const Item& item) {
        return std::any_of(allowed.outside.begin(), allowed.outside.end(),
                           [&item](const Allowance& a) { return holds(item.path, a.node); });
    };
    // An empty other matches any partner of the node. Both orders are tried because check passes
    // the label first, while a rule may name the button first.
    const auto allowedOver = [&allowed](const Item& a, const Item& b) {
        return std::any_of(allowed.overlaps.begin(), allowed.overlaps.end(), [&a, &b](const Allowance& rule) {
            const auto pair = [&rule](const Item& x, const Item& y) {
                return holds(x.path, rule.node) && (rule.other.empty() || holds(y.path, rule.other));
            };
            return pair(a, b) || pair(b, a);
        });
    };
    for (const Item& item : items) {
        const eng::Rect& b = item.box;
        // In an area from 0 to 640 a right edge at 641 still passes and one at 641.5 does not.
        const bool inside = b.getMinX() >= area.getMinX() - kSlack && b.getMinY() >= area.getMinY() - kSlack &&
                            b.getMaxX() <= area.getMaxX() + kSlack && b.getMaxY() <= area.getMaxY() + kSlack;
        // No slack here: the picture must reach or pass all four edges. One that stops short of an
        // edge is judged like any other widget.
        const bool backdrop = item.kind == Kind::Picture && b.getMinX() <= area.getMinX() &&
                              b.getMinY() <= area.getMinY() && b.getMaxX() >= area.getMaxX() &&
                              b.getMaxY() >= area.getMaxY();
        if (!inside && !backdrop && !allowedOutside(item)) {
            faults.push_back("outside the visible area " + describe(area) + ": [" + item.path + "] " + describe(b));
        }
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& label = items[i];
        if (label.kind != Kind::Label) {
            continue;
        }
        // Runs over the whole list and not from i + 1, because a button may stand before the label
        // that lies over it.
        for (size_t j = 0; j < items.size(); ++j) {
            const Item& other = items[j];
            // Each pair of labels once; a label and a button either way.
            if (j == i || other.kind == Kind::Picture || (other.kind == Kind::Label && j < i) ||
                other.view != label.view || isAncestor(other.node, label.node) || isAncestor(label.node, other.node)) {
                continue;
            }
            // Negative when there is a gap: spans 100 to 200 and 150 to 250 share 50, while 100 to
            // 200 and 250 to 350 give -50. Both width and height must pass the slack.
            const float w =
                std::min(label.box.getMaxX(), other.box.getMaxX()) - std::max(label.box.getMinX(), other.box.getMinX());
            const float h =
                std::min(label.box.getMaxY(), other.box.getMaxY()) - std::max(label.box.getMinY(), other.box.getMinY());
            if (w > kSlack && h > kSlack && !allowedOver(label, other)) {
                faults.push_back("label over " + std::string(other.kind == Kind::Label ? "label" : "button") + ": [" +
                                 label.path + "] " + describe(label.box) + " and [" + other.path + "] " +
                                 describe(other.box));
            }
        }
    }
    return faults;
}

}  // namespace orbis::test
