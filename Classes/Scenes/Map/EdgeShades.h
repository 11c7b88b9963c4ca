#pragma once
// The four shades along the screen's edges of the hidden-level screens:
// sprites of one frame, each turned about its anchor (0, 0.5) so that its
// x scale is its depth into the screen and its y scale its length along
// the edge. Order: top, bottom, right, left.

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class EdgeShades {
public:
    EdgeShades() = delete;

    static constexpr const char* kFrame = "panel_zzht2.png";
    static constexpr int kCount = 4;

    // Creates the four shades and adds them to `parent` at `zOrder`; a
    // shade whose frame is not loaded stays null.
    static void create(eng::Node* parent, int zOrder, eng::Sprite* shades[kCount]);
    // Turns, stretches and places them for a screen of width x height; the
    // bottom shade reaches `bottomDepthPortrait` into a portrait screen.
    static void place(eng::Sprite* const shades[kCount], float width, float height, float bottomDepthPortrait);
};
