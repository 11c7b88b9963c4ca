#include "UI/PopupFrame.h"

#include "UI/GameHelper.h"
#include "UI/Shader.h"
#include "UI/ViewLayout.h"
#include "core/Node.h"
#include "ui/Layout.h"
#include "ui/Text.h"

Shader* PopupFrame::addDim(eng::Node* view, int zOrder, int opacity) {
    Shader* dim = Shader::create(eng::Color4B(0, 0, 0, static_cast<uint8_t>(opacity)));
    if (dim != nullptr && view != nullptr) {
        view->addChild(dim, zOrder);
    }
    return dim;
}

eng::ui::Layout* PopupFrame::findContent(const ViewLayout& layout) {
    auto* content = layout.find<eng::ui::Layout>("ContentLayer");
    if (content != nullptr) {
        content->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        content->ignoreAnchorPointForPosition(false);
    }
    return content;
}

void PopupFrame::centre(eng::Node* view, eng::Node* content, Shader* dim, float width, float height, bool keepActions) {
    const eng::Vec2 centre(width / 2.0f, height / 2.0f);
    if (content != nullptr && view != nullptr) {
        if (!keepActions) {
            content->stopAllActions();
        }
        // The centre of the view in the panel's parent's space.
        eng::Node* parent = content->getParent();
        content->setPosition(parent != nullptr && parent != view
                                 ? parent->convertToNodeSpace(view->convertToWorldSpace(centre))
                                 : centre);
    }
    if (dim != nullptr) {
        dim->setContentSize(eng::Size(width, height));
        dim->setPosition(centre);
    }
}

void PopupFrame::layout(eng::Node* view, eng::Node* content, Shader* dim, float width, float height, bool tall,
                        float offsetY, bool keepActions) {
    centre(view, content, dim, width, height, keepActions);
    if (content == nullptr || view == nullptr) {
        return;
    }
    content->setPositionY(content->getPositionY() + offsetY);
    if (tall) {
        content->setScale(1.0f);
        return;
    }
    const double panel = content->getContentSize().height;
    if (height > 0.0f && panel / height > kWideHeightShare) {
        content->setScale(static_cast<float>(kWideHeightShare * height / panel));
    }
}

void PopupFrame::dropContent(eng::Node* content) {
    if (content != nullptr) {
        content->stopAllActions();
    }
}

void PopupFrame::styleText(eng::ui::Text* label, int style) {
    if (label != nullptr) {
        GameHelper::updateTextLabelWithType(label, style);
        GameHelper::updateTextLabelSize(label, eng::Size::ZERO, false);
    }
}

void PopupFrame::setText(eng::ui::Text* label, const std::string& text, int style) {
    if (label != nullptr) {
        label->setString(text);
        styleText(label, style);
    }
}
