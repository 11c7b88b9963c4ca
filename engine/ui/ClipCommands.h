#pragma once
// Render commands that clip what is drawn between them to a rectangle in
// world points (clipping layouts, scroll views, table views).

namespace eng {

class Renderer;
struct Rect;

namespace ui {

class ClipCommands {
public:
    static void begin(Renderer* renderer, const Rect& worldRect, float globalZOrder);
    static void end(Renderer* renderer, float globalZOrder);
};

}  // namespace ui
}  // namespace eng
