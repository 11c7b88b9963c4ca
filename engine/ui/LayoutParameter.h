#pragma once
// Placement rules a child widget gives its parent Layout. Only the relative
// rules exist: a RELATIVE layout aligns a child to its own edges or centre,
// kept off the aligned edges by the child's margins.

#include "object/Ref.h"
#include "ui/UITypes.h"

namespace eng {
namespace ui {

struct Margin {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    Margin() = default;
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    bool operator==(const Margin& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

class LayoutParameter : public Ref {
public:
    enum class Type { NONE, RELATIVE };
    virtual Type getLayoutType() const { return Type::NONE; }
    void setMargin(const Margin& margin) { m_margin = margin; }
    const Margin& getMargin() const { return m_margin; }

protected:
    LayoutParameter() = default;

private:
    Margin m_margin;
};

class RelativeLayoutParameter : public LayoutParameter {
public:
    using RelativeAlign = ui::RelativeAlign;

    static RelativeLayoutParameter* create();
    Type getLayoutType() const override { return Type::RELATIVE; }
    void setAlign(RelativeAlign align) { m_align = align; }
    RelativeAlign getAlign() const { return m_align; }

private:
    RelativeLayoutParameter() = default;
    RelativeAlign m_align = RelativeAlign::NONE;
};

}  // namespace ui
}  // namespace eng
