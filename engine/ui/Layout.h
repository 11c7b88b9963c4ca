#pragma once
// A panel widget: holds child widgets, can fill its rectangle with a solid
// background colour, cut its children to its rectangle, and place its
// children by their layout parameters (RELATIVE) or stack them (VERTICAL,
// HORIZONTAL). The anchor is the lower-left corner by default.

#include "object/Color3B.h"
#include "object/RefPtr.h"
#include "ui/Widget.h"

namespace eng {

class LayerColor;

namespace ui {

class Layout : public Widget {
public:
    using Type = LayoutType;
    using BackGroundColorType = ui::BackGroundColorType;

    static Layout* create();
    bool init() override;

    void setLayoutType(Type type);
    Type getLayoutType() const { return m_layoutType; }

    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return m_colorType; }
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return m_backGroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return m_backGroundOpacity; }

    // Cuts drawing and touches of the children to this rectangle.
    virtual void setClippingEnabled(bool enabled) { m_clippingEnabled = enabled; }
    bool isClippingEnabled() const { return m_clippingEnabled; }

    // Marks the layout for placing its children before the next draw.
    void requestDoLayout() override;
    // Places the children now.
    void forceDoLayout();
    bool isLayoutDirty() const { return m_layoutDirty; }

    using Widget::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Layout();
    ~Layout() override;

    void onSizeChanged() override;
    // The size a child takes in its parent: content size times scale.
    static Size boxSizeOf(const Node* child);
    // Positions the child so that its box's lower-left corner is at
    // (left, bottom), whatever its anchor.
    static void placeByCorner(Node* child, float left, float bottom);
    // Places the children by the layout type.
    virtual void doLayout();

private:
    void layoutRelative();
    void layoutLinear(bool vertical);

    Type m_layoutType = Type::ABSOLUTE;
    BackGroundColorType m_colorType = BackGroundColorType::NONE;
    Color3B m_backGroundColor = Color3B::WHITE;
    uint8_t m_backGroundOpacity = 255;
    bool m_clippingEnabled = false;
    bool m_layoutDirty = true;
    RefPtr<LayerColor> m_colorRenderer;
};

}  // namespace ui
}  // namespace eng
