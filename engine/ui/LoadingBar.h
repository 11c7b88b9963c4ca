#pragma once
// A progress bar: draws the part of its picture given by the percentage,
// from the left (LEFT) or from the right (RIGHT), by clipping the picture
// to that part of the bar.

#include "ui/TextureRenderer.h"
#include "ui/Widget.h"

namespace eng {
namespace ui {

class LoadingBar : public Widget {
public:
    using Direction = LoadingBarDirection;

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, float percent = 100.0f,
                              TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return m_renderer.getTextureName(); }
    Node* getVirtualRenderer() const { return m_renderer.getNode(); }
    // Kept within 0-100.
    void setPercent(float percent);
    float getPercent() const { return m_percent; }
    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    // The drawn part of the bar in its own space.
    Rect getFilledRect() const;

    Size getVirtualRendererSize() const override { return m_renderer.getTextureSize(); }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    LoadingBar();
    void onSizeChanged() override;

private:
    TextureRenderer m_renderer;
    float m_percent = 100.0f;
    Direction m_direction = Direction::LEFT;
};

}  // namespace ui
}  // namespace eng
