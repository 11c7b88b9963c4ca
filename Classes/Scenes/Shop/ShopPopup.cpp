/*
 * Gives the purchase popups a shared label styling and a shared exit that runs up to two optional
 * steps in order.
 */
#include "Scenes/Shop/ShopPopup.h"

#include <utility>

#include "UI/GameHelper.h"
#include "ui/Text.h"

void ShopPopup::styleLabel(eng::ui::Text* label, int style, int fontSize) {
    if (label == nullptr) {
        return;
    }
    GameHelper::updateTextLabelWithType(label, style);
    if (fontSize > 0) {
        label->setFontSize(fontSize);
    }
}

void ShopPopup::close(std::function<void()> first, std::function<void()> last) {
    // The steps are moved into the callback because it runs after this call has returned.
    closeAnimated([first = std::move(first), last = std::move(last)] {
        if (first) {
            first();
        }
        if (last) {
            last();
        }
    });
}
