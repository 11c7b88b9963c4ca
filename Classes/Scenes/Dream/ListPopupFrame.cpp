/*
 * Holds stateless helpers for list rows: attaching a loaded layout, styling a text, and finding
 * the world point a coin starts from.
 */
#include "Scenes/Dream/ListPopupFrame.h"

#include "UI/GameHelper.h"
#include "UI/ViewLayout.h"
#include "base/Log.h"
#include "core/Node.h"
#include "ui/Text.h"
#include "ui/Widget.h"

void ListPopupFrame::logCellTouched(const eng::extension::TableViewCell* cell) {
    ENG_LOG("cell touched at index: %ld", cell != nullptr ? static_cast<long>(cell->getIdx()) : -1L);
}

eng::Vec2 ListPopupFrame::worldPositionOf(const eng::Node* node) {
    if (node == nullptr) {
        return eng::Vec2::ZERO;
    }
    // A node's position is in its parent's space, so the parent converts it; for a node without
    // one the position stands as it is.
    return node->getParent() != nullptr ? node->getParent()->convertToWorldSpace(node->getPosition())
                                        : node->getPosition();
}

bool ListPopupFrame::addRowLayout(eng::Node* row, const ViewLayout& layout) {
    row->setContentSize(eng::Size(kCellWidth, kCellHeight));
    if (layout.getRoot() == nullptr) {
        return false;
    }
    layout.getRoot()->setPosition(eng::Vec2(0.0f, 0.0f));
    row->addChild(layout.getRoot());
    return true;
}

void ListPopupFrame::setLabel(eng::ui::Text* label, const std::string& text, int style, int fontSize, bool fitted) {
    if (label == nullptr) {
        return;
    }
    label->setString(text);
    GameHelper::updateTextLabelWithType(label, style);
    // After the style, so that this size has the last word; the fitting follows because it needs
    // the final text and font.
    if (fontSize > 0) {
        label->setFontSize(fontSize);
    }
    if (fitted) {
        GameHelper::updateTextLabelSize(label, eng::Size::ZERO, true);
    }
}
