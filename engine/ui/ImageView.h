#pragma once
// A picture widget. Its size follows the picture unless content adaptation
// is switched off, in which case the picture is stretched to the size.

#include "ui/TextureRenderer.h"
#include "ui/Widget.h"

namespace eng {
namespace ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // Replaces the picture; "" clears it.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return m_renderer.getTextureName(); }
    TextureResType getTextureType() const { return m_renderer.getTextureType(); }
    Node* getVirtualRenderer() const { return m_renderer.getNode(); }

    Size getVirtualRendererSize() const override { return m_renderer.getTextureSize(); }
    void setFlippedX(bool flipped) override;
    void setFlippedY(bool flipped) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ImageView();
    void onSizeChanged() override;

private:
    void layoutRenderer();

    TextureRenderer m_renderer;
};

}  // namespace ui
}  // namespace eng
