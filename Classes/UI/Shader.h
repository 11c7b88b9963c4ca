#pragma once
// The dim layer screens put behind their popup content: a colour layer with
// a full-size, touch-enabled widget as its child, so the screen below takes
// no touches while the popup is up. The screen sets its size to the view's
// in its size handler; the touch widget follows.

#include "object/Color4B.h"
#include "core/LayerColor.h"

namespace eng {
namespace ui {
class Widget;
}
}  // namespace eng

class Shader : public eng::LayerColor {
public:
    static Shader* create(const eng::Color4B& color);

    using eng::LayerColor::initWithColor;
    virtual bool initWithColor(const eng::Color4B& color);
    // Also sizes every child to `size` and centres it.
    void setContentSize(const eng::Size& size) override;

    eng::ui::Widget* getTouchWidget() const { return m_pTouchWidget; }

protected:
    Shader() = default;
    ~Shader() override = default;

private:
    eng::ui::Widget* m_pTouchWidget = nullptr;  // a child
};
