/*
 * Shows one of three pictures, for the normal, pressed and disabled looks, and falls back to the
 * normal one where another is not loaded. Loading, resizing, flipping and switching scale-9 all
 * end in layoutRenderers, which fits the three pictures to the content size together. Only the
 * normal picture drives the button's own size.
 */
#include "ui/Button.h"

#include "ui/WidgetFactory.h"

namespace eng {
namespace ui {

Button::Button() = default;

Button* Button::create() {
    return finishCreate(new Button(), [](Button* b) { return b->init(); });
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return finishCreate(new Button(), [&](Button* b) {
        // Runs before the textures load because it sets the flag that layoutRenderers reads on
        // each load.
        if (!b->init()) return false;
        b->loadTextures(normal, pressed, disabled, type);
        return true;
    });
}

bool Button::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    // The normal picture goes first, since loadTexture compares the other two with it: if "a.png"
    // is missing and named for both normal and pressed, it is tried once.
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTexture(TextureRenderer& renderer, const std::string& name, TextureResType type) {
    // Handed over on every load, so scale-9 and insets set earlier also hold for a picture loaded
    // later.
    renderer.setScale9Enabled(m_scale9);
    renderer.setCapInsets(m_capInsets);
    // The normal state's missing picture named again for another state is
    // not tried (and logged) a second time.
    if (&renderer != &m_normal && m_normal.isMissing() && name == m_normal.getTextureName() &&
        type == m_normal.getTextureType())
        renderer.setMissing(name, type);
    else
        renderer.load(name, type);
    layoutRenderers();
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    loadTexture(m_normal, name, type);
    updateContentSizeWithRenderer();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) { loadTexture(m_pressed, name, type); }

void Button::loadTextureDisabled(const std::string& name, TextureResType type) { loadTexture(m_disabled, name, type); }

void Button::setScale9Enabled(bool enabled) {
    m_scale9 = enabled;
    for (TextureRenderer* r : {&m_normal, &m_pressed, &m_disabled}) {
        r->setScale9Enabled(enabled);
        r->setCapInsets(m_capInsets);
    }
    // Scale-9 is meant to stretch, and layoutRenderers stretches only with this flag off.
    // Disabling scale-9 leaves the flag as it is.
    if (enabled) ignoreContentAdaptWithSize(false);
    layoutRenderers();
}

void Button::setCapInsets(const Rect& insets) {
    m_capInsets = insets;
    for (TextureRenderer* r : {&m_normal, &m_pressed, &m_disabled}) r->setCapInsets(insets);
}

Size Button::getVirtualRendererSize() const { return m_normal.getTextureSize(); }

void Button::setFlippedX(bool flipped) {
    // The base class stores the flip first; layoutRenderers reads it back.
    Widget::setFlippedX(flipped);
    layoutRenderers();
}

void Button::setFlippedY(bool flipped) {
    Widget::setFlippedY(flipped);
    layoutRenderers();
}

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    layoutRenderers();
}

void Button::layoutRenderers() {
    const bool stretch = !isIgnoreContentAdaptWithSize();
    // The hidden pictures are laid out as well, so a change of look needs no new layout.
    for (TextureRenderer* r : {&m_normal, &m_pressed, &m_disabled})
        r->layout(getContentSize(), stretch, isFlippedX(), isFlippedY());
}

const TextureRenderer& Button::shownRenderer() const {
    if (m_look == Look::PRESSED && m_pressed.isLoaded()) return m_pressed;
    if (m_look == Look::DISABLED && m_disabled.isLoaded()) return m_disabled;
    // Also reached when the wanted picture is not loaded, so a button given only a normal picture
    // shows it in every look.
    return m_normal;
}

void Button::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // The picture is visited before the base class draws, so it comes first in the drawing order.
    visitRenderer(shownRenderer().getNode(), renderer, transform, flags);
    Widget::draw(renderer, transform, flags);
}

}  // namespace ui
}  // namespace eng
