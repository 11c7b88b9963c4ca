#pragma once
// A button: a normal, a pressed and a disabled picture, each optional ("" =
// none). The pressed picture shows while a touch holds the button (the
// normal one when there is no pressed picture); the disabled picture shows
// when the button is disabled or not bright (the normal one when there is
// none). Touch is on from the start. A caption is a label added as a child.

#include "ui/TextureRenderer.h"
#include "ui/Widget.h"

namespace eng {
namespace ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    // Nine-slice pictures stretched to the content size; turning it on
    // also stops the size from following the picture.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return m_capInsets; }

    // Which picture shows now: 0 normal, 1 pressed, 2 disabled.
    enum class Look { NORMAL, PRESSED, DISABLED };
    Look getLook() const { return m_look; }
    // The picture nodes (null when empty); tests ask what they show.
    Node* getRendererNormal() const { return m_normal.getNode(); }
    Node* getRendererClicked() const { return m_pressed.getNode(); }
    Node* getRendererDisabled() const { return m_disabled.getNode(); }
    // The picture names last loaded ("" when none).
    const std::string& getNormalTextureName() const { return m_normal.getTextureName(); }
    const std::string& getPressedTextureName() const { return m_pressed.getTextureName(); }
    const std::string& getDisabledTextureName() const { return m_disabled.getTextureName(); }

    Size getVirtualRendererSize() const override;
    void setFlippedX(bool flipped) override;
    void setFlippedY(bool flipped) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Button();

    void onPressStateChangedToNormal() override { m_look = Look::NORMAL; }
    void onPressStateChangedToPressed() override { m_look = Look::PRESSED; }
    void onPressStateChangedToDisabled() override { m_look = Look::DISABLED; }
    void onSizeChanged() override;

private:
    void loadTexture(TextureRenderer& renderer, const std::string& name, TextureResType type);
    void layoutRenderers();
    const TextureRenderer& shownRenderer() const;

    TextureRenderer m_normal;
    TextureRenderer m_pressed;
    TextureRenderer m_disabled;
    bool m_scale9 = false;
    Rect m_capInsets;
    Look m_look = Look::NORMAL;
};

}  // namespace ui
}  // namespace eng
