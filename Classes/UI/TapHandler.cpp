#include "UI/TapHandler.h"

#include <utility>

#include "UI/GameHelper.h"
#include "ui/Button.h"

void TapHandler::attach(eng::ui::Button* button, std::function<void()> onTap, bool lockTouch) {
    if (button == nullptr) {
        return;
    }
    // The button is the one the callback is on: it lives as long as the
    // callback can be called.
    button->addTouchEventListener(
        [button, lockTouch, onTap = std::move(onTap)](eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
            GameHelper::updateButtonState(button, static_cast<int>(type), 1.0f, nullptr, lockTouch);
            if (type == eng::ui::Widget::TouchEventType::ENDED && onTap) {
                onTap();
            }
        });
}
