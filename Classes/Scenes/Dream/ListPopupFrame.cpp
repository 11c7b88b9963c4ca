#include "Scenes/Dream/ListPopupFrame.h"

#include "UI/ClosingGuard.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/Shader.h"
#include "UI/ViewLayout.h"
#include "base/Log.h"
#include "core/CallFuncN.h"
#include "core/Node.h"
#include "ui/Text.h"
#include "ui/Widget.h"

eng::extension::TableView* ListPopupFrame::addTable(eng::extension::TableViewDataSource* source,
                                                    eng::extension::TableViewDelegate* delegate, eng::Node* content,
                                                    const eng::Size& size, const eng::Vec2& position, bool loadFirst) {
    eng::extension::TableView* table = eng::extension::TableView::create(source, size);
    if (table == nullptr || content == nullptr) {
        return nullptr;
    }
    content->addChild(table, kTableZOrder);
    table->setDirection(eng::extension::ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(eng::extension::TableView::VerticalFillOrder::TOP_DOWN);
    table->setBounceable(true);
    table->setContentOffset(eng::Vec2(0.0f, 0.0f), false);
    table->setDelegate(delegate);
    if (loadFirst) {
        table->reloadData();
    }
    table->ignoreAnchorPointForPosition(false);
    table->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    table->setPosition(position);
    if (!loadFirst) {
        table->reloadData();
    }
    return table;
}

void ListPopupFrame::layout(eng::Node* view, eng::Node* content, Shader* dim, float width, float height, bool closing) {
    PopupFrame::centre(view, content, dim, width, height, closing);
    if (content == nullptr) {
        return;
    }
    if (width < height) {
        content->setScale(1.0f);
    } else {
        const float contentHeight = content->getContentSize().height;
        if (contentHeight > kWideHeightShare * height) {
            content->setScale(kWideHeightShare * height / contentHeight);
        }
    }
    PopupFrame::fit(view, content, width, height, closing);
}

void ListPopupFrame::close(eng::Node* view, eng::Node* content, ClosingGuard& closing) {
    if (!closing.claim()) {
        return;
    }
    eng::CallFuncN* remove = eng::CallFuncN::create([view](eng::Node* /*node*/) { view->removeFromParent(); });
    if (content == nullptr) {
        view->runAction(remove);
        return;
    }
    GameHelper::doRemoveAnimation(false, content, view, nullptr, remove);
}

void ListPopupFrame::logCellTouched(const eng::extension::TableViewCell* cell) {
    ENG_LOG("cell touched at index: %ld", cell != nullptr ? static_cast<long>(cell->getIdx()) : -1L);
}

eng::Vec2 ListPopupFrame::worldPositionOf(const eng::Node* node) {
    if (node == nullptr) {
        return eng::Vec2::ZERO;
    }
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
    if (fontSize > 0) {
        label->setFontSize(fontSize);
    }
    if (fitted) {
        GameHelper::updateTextLabelSize(label, eng::Size::ZERO, true);
    }
}
