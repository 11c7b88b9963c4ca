#pragma once
// The usual button of the screens: every touch event gets the shared
// button feedback (the click sound when the touch begins, then 0.2 s
// without touches after it ends), and the action runs when the touch ends.

#include <functional>

namespace eng {
namespace ui {
class Button;
}  // namespace ui
}  // namespace eng

class TapHandler {
public:
    TapHandler() = delete;

    // Replaces the button's touch handler; nothing for a null button. With
    // `lockTouch` false the button takes the next touch at once.
    static void attach(eng::ui::Button* button, std::function<void()> onTap, bool lockTouch = true);
};
