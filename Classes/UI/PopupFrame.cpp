/*
 * Places a popup's panel and dim layer in a view and keeps what the panel draws inside it.
 * layout() centres the panel, applies offset and scale, then calls fit(), which measures the drawn
 * box in world units, converts it to the view's and leaves the correction to fitDrawn(). Measuring
 * has to come after placing and scaling, because the correction starts from where the panel
 * stands. No state is kept between calls: everything is read from the nodes and written back to
 * them.
 */
#include "UI/PopupFrame.h"

#include <algorithm>

#include "UI/GameHelper.h"
#include "UI/Shader.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/LayerColor.h"
#include "core/Node.h"
#include "render/Label.h"
#include "render/ProgressTimer.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LoadingBar.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"
#include "ui/extension/ScrollView.h"

namespace {

// Whether the node itself puts something on the screen.
bool draws(const eng::Node* node) {
    // A layout is mostly a plain container, so it counts only when it fills its rectangle with a
    // colour that is not fully transparent.
    if (const auto* layout = dynamic_cast<const eng::ui::Layout*>(node)) {
        return layout->getBackGroundColorType() != eng::ui::BackGroundColorType::NONE &&
               layout->getBackGroundColorOpacity() > 0;
    }
    if (const auto* colour = dynamic_cast<const eng::LayerColor*>(node)) {
        return colour->getDisplayedOpacity() > 0;
    }
    return dynamic_cast<const eng::Sprite*>(node) != nullptr ||
           dynamic_cast<const eng::Scale9Sprite*>(node) != nullptr ||
           dynamic_cast<const eng::Label*>(node) != nullptr ||
           dynamic_cast<const eng::ProgressTimer*>(node) != nullptr ||
           dynamic_cast<const eng::ui::ImageView*>(node) != nullptr ||
           dynamic_cast<const eng::ui::Button*>(node) != nullptr ||
           dynamic_cast<const eng::ui::Text*>(node) != nullptr ||
           dynamic_cast<const eng::ui::TextBMFont*>(node) != nullptr ||
           dynamic_cast<const eng::ui::LoadingBar*>(node) != nullptr;
}

// A node whose children show only inside its own rectangle.
bool windows(const eng::Node* node) {
    if (const auto* layout = dynamic_cast<const eng::ui::Layout*>(node)) {
        return layout->isClippingEnabled() || dynamic_cast<const eng::ui::ScrollView*>(node) != nullptr;
    }
    return dynamic_cast<const eng::extension::ScrollView*>(node) != nullptr;
}

void addDrawn(const eng::Node* node, bool* any, eng::Rect* box) {
    // A hidden node ends the walk here, so its whole subtree is left out of the box.
    if (!node->isVisible()) {
        return;
    }
    const eng::Size& size = node->getContentSize();
    if ((draws(node) || windows(node)) && size.width > 0.0f && size.height > 0.0f) {
        // The flag marks the first box found, so the empty starting box is never united with a
        // real one.
        const eng::Rect own = Vesk_UI_Helper::getNodeToWorldBox(node);
        *box = *any ? box->unionWithRect(own) : own;
        *any = true;
    }
    // Children cannot show outside this rectangle, so a long scrolled list must not make the panel
    // seem too tall.
    if (windows(node)) {
        return;
    }
    for (const eng::Node* child : node->getChildren()) {
        addDrawn(child, any, box);
    }
}

}  // namespace

Shader* PopupFrame::addDim(eng::Node* view, int zOrder, int opacity) {
    // The opacity is narrowed to 8 bits, so callers must keep it within 0 to 255.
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
        // A panel may sit deeper in the layout tree, under a parent with its own position or
        // scale, so the point goes through world space.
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
    } else {
        const double panel = content->getContentSize().height;
        // The unscaled height is compared, so repeated calls do not shrink the panel further. In a
        // view 640 high, a panel of 700 is a share of 1.09 and gets the scale 0.9 * 640 / 700 =
        // 0.823, which makes it 576 high.
        if (height > 0.0f && panel / height > kWideHeightShare) {
            content->setScale(static_cast<float>(kWideHeightShare * height / panel));
        }
    }
    fit(view, content, width, height, keepActions);
}

eng::Rect PopupFrame::drawnWorldBox(const eng::Node* node) {
    bool any = false;
    eng::Rect box;
    if (node != nullptr) {
        addDrawn(node, &any, &box);
    }
    return any ? box : eng::Rect::ZERO;
}

void PopupFrame::fit(eng::Node* view, eng::Node* content, float width, float height, bool keepActions) {
    if (view == nullptr || content == nullptr || keepActions) {
        return;
    }
    fitDrawn(view, content, Vesk_UI_Helper::getWorldToNodeBox(view, drawnWorldBox(content)), width, height);
}

// Example: a view of 600 x 900, the anchor at (300, 500), and a drawn box from (-100, 100) to
// (700, 1100). The height allows 900 / 1000 = 0.9 and each side 300 / 400 = 0.75, so the scale
// factor is 0.75. The box then runs from 200 to 950 in height, and the panel moves down by 50.
void PopupFrame::fitDrawn(eng::Node* view, eng::Node* content, const eng::Rect& drawn, float width, float height) {
    // An empty drawn box means nothing is shown; leaving here also keeps the divisions below from
    // a zero height.
    if (view == nullptr || content == nullptr || width <= 0.0f || height <= 0.0f || drawn.size.width <= 0.0f ||
        drawn.size.height <= 0.0f) {
        return;
    }
    const eng::Rect room(0.0f, 0.0f, width, height);
    // The panel's anchor in the view: the scale works about it, and the
    // entrance animations bring the panel back to its x, so it must fit
    // both ways from there; in height it may move.
    eng::Node* parent = content->getParent();
    const eng::Vec2 anchor = view->convertToNodeSpace(content->convertToWorldSpace(content->getAnchorPointInPoints()));
    float shrink = std::min(1.0f, room.size.height / drawn.size.height);
    const float left = anchor.x - drawn.getMinX();
    const float right = drawn.getMaxX() - anchor.x;
    if (left > 0.0f) {
        shrink = std::min(shrink, (anchor.x - room.getMinX()) / left);
    }
    if (right > 0.0f) {
        shrink = std::min(shrink, (room.getMaxX() - anchor.x) / right);
    }
    // The anchor lies on or beyond a side edge that the panel reaches past, so no positive scale
    // about it could fit.
    if (shrink <= 0.0f) {
        return;
    }
    if (shrink < 1.0f) {
        // The factor multiplies the present scale, which keeps the popup's own scaling and its
        // ratio of width to height.
        content->setScale(content->getScaleX() * shrink, content->getScaleY() * shrink);
    }
    // In by as much as it reaches past the top or the bottom.
    const float low = anchor.y - (anchor.y - drawn.getMinY()) * shrink;
    const float high = anchor.y + (drawn.getMaxY() - anchor.y) * shrink;
    float dy = 0.0f;
    // One correction is enough: the factor already makes the box no taller than the view, so
    // moving it in at one edge does not push it out at the other.
    if (low < room.getMinY()) {
        dy = room.getMinY() - low;
    } else if (high > room.getMaxY()) {
        dy = room.getMaxY() - high;
    }
    if (dy == 0.0f) {
        return;
    }
    if (parent == nullptr || parent == view) {
        content->setPositionY(content->getPositionY() + dy);
        return;
    }
    // The move in the view's units, told in the parent's.
    const eng::Vec2 from = parent->convertToNodeSpace(view->convertToWorldSpace(anchor));
    // Taking the difference of two converted points cancels the parent's own position and leaves
    // only its effect on the length and direction of the move.
    const eng::Vec2 to = parent->convertToNodeSpace(view->convertToWorldSpace(anchor + eng::Vec2(0.0f, dy)));
    content->setPosition(content->getPosition() + (to - from));
}

void PopupFrame::fitBelow(eng::Node* view, eng::Node* content, const eng::Node* bar, float width, float height,
                          bool keepActions) {
    float top = height;
    if (view != nullptr && bar != nullptr && bar->isVisible()) {
        const eng::Rect box = Vesk_UI_Helper::getWorldToNodeBox(view, Vesk_UI_Helper::getNodeToWorldBox(bar));
        // With a view 960 high and the bar's bottom edge at 890, the panel gets the room from 0 to
        // 890. The minimum keeps a bar standing above the view from enlarging that room.
        top = std::min(height, box.getMinY());
    }
    fit(view, content, width, top, keepActions);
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
        // The text is set first so that the fitting works on the new string.
        label->setString(text);
        styleText(label, style);
    }
}
