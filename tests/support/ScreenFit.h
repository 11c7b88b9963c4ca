#pragma once
// What a player sees of a screen laid out in its frame, and the two rules
// every screen keeps:
//   - every shown label, button and picture lies inside the visible area;
//   - no shown label lies over another shown label or button of the same
//     view.
//
// ScreenFit::collect walks a node tree and lists each shown label
// (ui::Text, ui::TextBMFont, Label), button (ui::Button, MenuItem) and
// picture (ui::ImageView, Sprite, Scale9Sprite, ProgressTimer, and a
// panel: a colour layer or a layout that fills itself with a colour) with
// its box in the units of a reference node (the root layer, whose units
// are the visible area's). Shown: the node and all its ancestors visible,
// drawn with an opacity above 0 and with a size; a label shows text. The
// box is cut to every clipping ancestor (a clipping layout, a clipping
// node that is not inverted, and any scroll view: what lies past its
// window is reached by scrolling); what is cut away entirely is not
// shown. Each node belongs to the nearest view above it: a popup view
// opened over a screen is a view of its own, so its labels never count
// against the screen's below. Skeletal animations are left out: their
// size is their skeleton's design box, not what they draw.
//
// ScreenFit::check applies the two rules and returns one line per fault,
// naming the nodes and their boxes. What a screen places outside or over
// on purpose is allowed by name, with the reason:
//
//   ScreenFit::Allowances allowed;
//   allowed.outside.push_back({"MapLayer/", "", "the map scrolls: its far levels wait outside"});
//   allowed.overlaps.push_back({"Title", "CloseButton", "the close button sits on the title's end"});
//   EXPECT_THAT(ScreenFit::check(ScreenFit::collect(root, root), area, allowed), IsEmpty());
//
// A picture that covers the whole visible area is a backdrop (a screen's
// background is scaled to cover it): it may reach past the edges.

#include <string>
#include <vector>

#include "object/Rect.h"

namespace eng {
class Node;
}  // namespace eng

namespace orbis::test {

class ScreenFit {
public:
    enum class Kind { Label, Button, Picture };

    struct Item {
        Kind kind = Kind::Picture;
        // The names from the view down ("GameView_Market/Root/GoldPanel/
        // BuyButton"); a node without a name is told by its class and its
        // text or picture (Text "Play", Sprite btn_ok.png).
        std::string path;
        eng::Rect box;  // in the reference node's units, cut to its clips
        const eng::Node* node = nullptr;
        const eng::Node* view = nullptr;  // the nearest view above it (or the walk's root)
    };

    // An allowance matches a node whose path holds `node`; for an overlap
    // the other node's path must hold `other` (either way round).
    struct Allowance {
        std::string node;
        std::string other;
        std::string reason;
    };
    struct Allowances {
        std::vector<Allowance> outside;
        std::vector<Allowance> overlaps;
    };

    // Boxes may pass an edge or overlap by this much (rounding of
    // fitted scales and text metrics).
    static constexpr float kSlack = 1.0f;

    // Every shown label, button and picture under `root` (itself included).
    static std::vector<Item> collect(const eng::Node* root, const eng::Node* reference);
    // One line per fault; empty when the screen fits.
    static std::vector<std::string> check(const std::vector<Item>& items, const eng::Rect& area,
                                          const Allowances& allowed);
    // "(x, y, w, h)" rounded to tenths.
    static std::string describe(const eng::Rect& box);
};

}  // namespace orbis::test
