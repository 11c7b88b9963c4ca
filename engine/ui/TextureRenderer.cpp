/*
 * Builds the node that pictures a texture and fits it to a widget's size. Loading a name or
 * changing the scale9 mode goes through rebuild, which replaces the node and records the texture's
 * own size and whether the load failed. A new node has its anchor set but is not yet positioned or
 * fitted, so layout has to run after a rebuild.
 */
#include "ui/TextureRenderer.h"

#include "render/Scale9Sprite.h"
#include "render/Sprite.h"

namespace eng {
namespace ui {

TextureRenderer::~TextureRenderer() = default;

bool TextureRenderer::load(const std::string& name, TextureResType type) {
    m_name = name;
    m_type = type;
    rebuild();
    return name.empty() || m_node != nullptr;
}

void TextureRenderer::setMissing(const std::string& name, TextureResType type) {
    m_name.clear();
    // rebuild reads m_name and resets m_failed, so the name is blank during the call and both are
    // set only afterwards.
    rebuild();  // drops the picture
    m_name = name;
    m_type = type;
    m_failed = !name.empty();
}

void TextureRenderer::setScale9Enabled(bool enabled) {
    if (enabled == m_scale9) return;
    m_scale9 = enabled;
    // A picture that failed to load is not tried (and logged) again.
    if (!m_name.empty() && !m_failed) rebuild();
}

void TextureRenderer::setCapInsets(const Rect& insets) {
    m_capInsets = insets;
    if (auto* nine = dynamic_cast<Scale9Sprite*>(m_node.get())) nine->setCapInsets(insets);
}

void TextureRenderer::rebuild() {
    m_node = nullptr;
    m_textureSize = Size::ZERO;
    m_failed = false;
    if (m_name.empty()) return;
    Node* node = nullptr;
    if (m_scale9) {
        node = m_type == TextureResType::PLIST ? Scale9Sprite::createWithSpriteFrameName(m_name, m_capInsets)
                                               : Scale9Sprite::create(m_name, Rect::ZERO, m_capInsets);
        // Recorded now because layout later changes the node's content size.
        if (auto* nine = dynamic_cast<Scale9Sprite*>(node)) m_textureSize = nine->getOriginalSize();
    } else {
        node = m_type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(m_name) : Sprite::create(m_name);
        if (node) m_textureSize = node->getContentSize();
    }
    m_failed = node == nullptr;
    if (!node) return;
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_node.reset(node);
}

Size TextureRenderer::getTextureSize() const { return m_textureSize; }

void TextureRenderer::layout(const Size& size, bool stretch, bool flippedX, bool flippedY) {
    if (!m_node) return;
    m_node->setPosition(size.width / 2, size.height / 2);
    float sx = 1.0f, sy = 1.0f;
    if (auto* nine = dynamic_cast<Scale9Sprite*>(m_node.get())) {
        // Without stretch the texture's size is set again, which undoes an earlier stretch. A flip
        // is a scale of -1 about the middle anchor, so the picture mirrors in place.
        nine->setContentSize(stretch ? size : m_textureSize);
        if (flippedX) sx = -1.0f;
        if (flippedY) sy = -1.0f;
    } else {
        auto* sprite = static_cast<Sprite*>(m_node.get());
        sprite->setFlippedX(flippedX);
        sprite->setFlippedY(flippedY);
        // A 100 by 50 texture on a 200 by 25 widget gets scales 2 and 0.5. A texture with a zero
        // side would divide by zero, so its scale stays 1.
        if (stretch && m_textureSize.width > 0 && m_textureSize.height > 0) {
            sx = size.width / m_textureSize.width;
            sy = size.height / m_textureSize.height;
        }
    }
    m_node->setScale(sx, sy);
}

}  // namespace ui
}  // namespace eng
