/*
 * Arranges child widgets in a box, with an optional solid background and optional clipping.
 * Changes to the type, the size or the children only mark the arrangement as stale; visit redoes
 * it before drawing, and forceDoLayout does so at once. Both the relative and the linear
 * arrangement work out a bottom-left corner for each child and leave the anchor arithmetic to
 * placeByCorner.
 */
#include "ui/Layout.h"

#include <cmath>

#include "core/LayerColor.h"
#include "core/Renderer.h"
#include "ui/ClipCommands.h"
#include "ui/WidgetFactory.h"

namespace eng {
namespace ui {

// The size a child takes up after scaling. The absolute value keeps mirrored children positive:
// 100 x 50 with scales -2 and 0.5 gives 200 x 25. Rotation is not counted.
Size Layout::boxSizeOf(const Node* child) {
    const Size& s = child->getContentSize();
    return Size(s.width * std::fabs(child->getScaleX()), s.height * std::fabs(child->getScaleY()));
}

void Layout::placeByCorner(Node* child, float left, float bottom) {
    // Such a child's position already is its bottom-left corner, so no anchor offset is added.
    if (child->isIgnoreAnchorPointForPosition()) {
        child->setPosition(left, bottom);
        return;
    }
    const Size box = boxSizeOf(child);
    const Vec2& ap = child->getAnchorPoint();
    // A corner at left 10 with a box 200 wide and an anchor x of 0.5 gives position 10 + 100 =
    // 110.
    child->setPosition(left + ap.x * box.width, bottom + ap.y * box.height);
}

Layout::Layout() { setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT); }

Layout::~Layout() = default;

Layout* Layout::create() {
    return finishCreate(new Layout(), [](Layout* l) { return l->init(); });
}

bool Layout::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(false);
    return true;
}

void Layout::setLayoutType(Type type) {
    m_layoutType = type;
    requestDoLayout();
}

void Layout::setBackGroundColorType(BackGroundColorType type) {
    m_colorType = type;
    // Created once, on the first switch to SOLID, and kept if the type changes later. The colour
    // and opacity setters need not touch it, since draw copies the current values in.
    if (type == BackGroundColorType::SOLID && !m_colorRenderer) {
        m_colorRenderer.reset(LayerColor::create(Color4B(m_backGroundColor, m_backGroundOpacity),
                                                 getContentSize().width, getContentSize().height));
    }
}

void Layout::setBackGroundColor(const Color3B& color) { m_backGroundColor = color; }

void Layout::setBackGroundColorOpacity(uint8_t opacity) { m_backGroundOpacity = opacity; }

void Layout::requestDoLayout() { m_layoutDirty = true; }

void Layout::forceDoLayout() {
    // Cleared before the work, so a request made during doLayout survives and is served by the
    // next visit.
    m_layoutDirty = false;
    doLayout();
}

void Layout::addChild(Node* child, int localZOrder, int tag) {
    Widget::addChild(child, localZOrder, tag);
    requestDoLayout();
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    requestDoLayout();
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    requestDoLayout();
}

void Layout::doLayout() {
    switch (m_layoutType) {
    case Type::RELATIVE:
        layoutRelative();
        break;
    case Type::VERTICAL:
        layoutLinear(true);
        break;
    case Type::HORIZONTAL:
        layoutLinear(false);
        break;
    case Type::ABSOLUTE:
        break;
    }
}

void Layout::layoutRelative() {
    const Size size = getContentSize();
    for (Node* node : getChildren()) {
        auto* child = dynamic_cast<Widget*>(node);
        if (!child) continue;
        auto* param = dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter());
        // Children without a relative parameter, or aligned to NONE, keep the position they were
        // given.
        if (!param || param->getAlign() == RelativeAlign::NONE) continue;
        const Size box = boxSizeOf(child);
        const Margin& m = param->getMargin();
        const float left = m.left;
        // Coordinates grow upwards from the bottom left. In a 300 x 200 layout, a 100 x 40 child
        // with margins of 10 gets right = 190 and top = 150. Centred axes ignore the margins.
        const float right = size.width - m.right - box.width;
        const float centreX = (size.width - box.width) / 2;
        const float top = size.height - m.top - box.height;
        const float bottom = m.bottom;
        const float centreY = (size.height - box.height) / 2;
        float x = left, y = top;
        switch (param->getAlign()) {
        case RelativeAlign::PARENT_TOP_LEFT:
            x = left;
            y = top;
            break;
        case RelativeAlign::PARENT_TOP_CENTER_HORIZONTAL:
            x = centreX;
            y = top;
            break;
        case RelativeAlign::PARENT_TOP_RIGHT:
            x = right;
            y = top;
            break;
        case RelativeAlign::PARENT_LEFT_CENTER_VERTICAL:
            x = left;
            y = centreY;
            break;
        case RelativeAlign::CENTER_IN_PARENT:
            x = centreX;
            y = centreY;
            break;
        case RelativeAlign::PARENT_RIGHT_CENTER_VERTICAL:
            x = right;
            y = centreY;
            break;
        case RelativeAlign::PARENT_LEFT_BOTTOM:
            x = left;
            y = bottom;
            break;
        case RelativeAlign::PARENT_BOTTOM_CENTER_HORIZONTAL:
            x = centreX;
            y = bottom;
            break;
        case RelativeAlign::PARENT_RIGHT_BOTTOM:
            x = right;
            y = bottom;
            break;
        case RelativeAlign::NONE:
            break;
        }
        placeByCorner(child, x, y);
    }
}

void Layout::layoutLinear(bool vertical) {
    const Size size = getContentSize();
    // A column starts at the top edge and moves down; a row starts at the left edge. Hidden
    // children still take up room.
    float cursor = vertical ? size.height : 0.0f;
    for (Node* node : getChildren()) {
        auto* child = dynamic_cast<Widget*>(node);
        if (!child) continue;
        const Size box = boxSizeOf(child);
        Margin m;
        if (LayoutParameter* param = child->getLayoutParameter()) m = param->getMargin();
        if (vertical) {
            // With a height of 200, a 40-high child with top margin 10 and bottom margin 5 sits at
            // 150, and the next one starts from 145.
            cursor -= m.top + box.height;
            placeByCorner(child, m.left, cursor);
            cursor -= m.bottom;
        } else {
            cursor += m.left;
            placeByCorner(child, cursor, size.height - m.top - box.height);
            cursor += box.width + m.right;
        }
    }
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    // Must run before the children are visited, or they would be drawn at stale positions. A
    // hidden layout returns earlier and stays marked until it is shown.
    if (m_layoutDirty) forceDoLayout();
    // A null renderer takes the unclipped path, because the clip commands would call into it.
    if (!m_clippingEnabled || !renderer) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    const Rect clip = (parentTransform * getNodeToParentTransform()).transformRect(Rect(Vec2::ZERO, getContentSize()));
    // Drawing is queued rather than done at once, so the push and pop are queued around the
    // children's commands.
    ui::ClipCommands::begin(renderer, clip, getGlobalZOrder());
    Widget::visit(renderer, parentTransform, parentFlags);
    ui::ClipCommands::end(renderer, getGlobalZOrder());
}

void Layout::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (m_colorType == BackGroundColorType::SOLID && m_colorRenderer) {
        m_colorRenderer->setContentSize(getContentSize());
        m_colorRenderer->setName(getName());
        m_colorRenderer->setTag(getTag());
        m_colorRenderer->setColor(m_backGroundColor);
        // The colour layer is not a child, so this layout's own opacity is multiplied in here: 128
        // * 128 / 255 gives 64.
        m_colorRenderer->setOpacity(static_cast<uint8_t>(m_backGroundOpacity * getDisplayedOpacity() / 255));
        m_colorRenderer->visit(renderer, transform, flags);
    }
    Widget::draw(renderer, transform, flags);
}

}  // namespace ui
}  // namespace eng
