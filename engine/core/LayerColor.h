#pragma once
// A layer filled with one colour. The default is transparent black at
// window size. It draws one "color_rect" record.

#include "object/Color4B.h"
#include "core/Layer.h"

namespace eng {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    // At window size.
    bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // The colour and alpha the layer was given (alpha is the node opacity).
    Color4B getColor4B() const { return Color4B(getColor(), getOpacity()); }

    // Resize helpers.
    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

protected:
    LayerColor() = default;

private:
};

}  // namespace eng
