/*
 * Shows a region of a texture by recording it for the renderer. A file, texture or rectangle is
 * first turned into a SpriteFrame, and setFrameInternal then sets frame, texture, rectangle and
 * content size together. The setters go the same way and leave the sprite as it was on null or
 * failed input. draw compares what is shown with the last payload and builds a new one only when
 * something differs.
 */
#include "render/Sprite.h"

#include "base/Log.h"
#include "core/Renderer.h"
#include "render/RenderCreate.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

#include <memory>

#include <utility>

namespace eng {

Sprite* Sprite::create() {
    auto* s = new Sprite();
    return autoreleaseOrNull(s, s->init());
}

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    return autoreleaseOrNull(s, s->initWithFile(file));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        ENG_LOG_ERROR("Invalid spriteFrameName: %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    return autoreleaseOrNull(s, s->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // Checked here as well as in initWithTexture, because the size is read from the texture first.
    if (!texture) {
        ENG_LOG_ERROR("Sprite::createWithTexture: no texture");
        return nullptr;
    }
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto* s = new Sprite();
    return autoreleaseOrNull(s, s->initWithTexture(texture, rect));
}

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    // The texture cache logs a file it cannot load.
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        ENG_LOG_ERROR("Sprite::createWithSpriteFrame: no frame");
        return false;
    }
    if (!init()) return false;
    setFrameInternal(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) {
        ENG_LOG_ERROR("Sprite::createWithTexture: no texture");
        return false;
    }
    SpriteFrame* frame = SpriteFrame::create(texture, rect);
    // The frame is autoreleased, so nothing has to be freed here when init fails.
    if (!frame || !init()) return false;
    setFrameInternal(frame);
    return true;
}

// Callers must rule out a null frame, which is dereferenced here. The content size is replaced
// too, so a size set by hand is lost at each change of frame.
void Sprite::setFrameInternal(SpriteFrame* frame) {
    m_frame.reset(frame);
    m_texture.reset(frame->getTexture());
    m_textureRect = frame->getRect();
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        ENG_LOG_ERROR("Sprite::setSpriteFrame: no frame");
        return;
    }
    setFrameInternal(frame);
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        ENG_LOG_ERROR("Invalid spriteFrameName: %s", name.c_str());
        return;
    }
    setFrameInternal(frame);
}

// Two frame objects count as the same when texture and rectangle match, so a frame rebuilt for the
// same region is recognised. An empty sprite displays no frame.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame || !m_frame) return false;
    if (frame == m_frame) return true;
    return frame->getTexture() == m_texture && frame->getRect() == m_textureRect;
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        ENG_LOG_ERROR("Sprite::setTexture: no texture");
        return;
    }
    if (SpriteFrame* frame = SpriteFrame::create(texture, Rect(Vec2::ZERO, texture->getContentSize())))
        setFrameInternal(frame);
}

// Ends in the virtual overload, so a subclass that overrides it also receives textures loaded by
// name.
void Sprite::setTexture(const std::string& file) {
    // Kept when the file cannot be loaded (the texture cache logs it).
    if (Texture2D* texture = TextureCache::getInstance()->addImage(file)) setTexture(texture);
}

// A 16 x 8 rect makes a new, unrotated frame whose original size, and with it the content size, is
// 16 x 8. Without a texture the call does nothing.
void Sprite::setTextureRect(const Rect& rect) {
    if (!m_texture) return;
    if (SpriteFrame* frame = SpriteFrame::create(m_texture.get(), rect)) setFrameInternal(frame);
}

std::string Sprite::getFrameName() const { return m_frame ? m_frame->getName() : std::string(); }

std::string Sprite::getTextureKey() const { return m_texture ? m_texture->getKey() : std::string(); }

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (!m_texture) return;
    // Outlives the call, so frameName has a string to refer to when there is no frame.
    static const std::string kNoName;
    const std::string& textureKey = m_texture->getKey();
    const std::string& frameName = m_frame ? m_frame->getName() : kNoName;
    const bool rotated = m_frame && m_frame->isRotated();
    const SpriteDrawInfo* last = m_drawInfo.get();
    // Position is not compared, since the transform goes into the record: a sprite that only moves
    // keeps its payload, while a changed flip needs a new one.
    if (!last || last->textureKey != textureKey || last->frameName != frameName ||
        !(last->textureRect == m_textureRect) || last->rotated != rotated || last->flippedX != m_flippedX ||
        last->flippedY != m_flippedY) {
        // A new object rather than an edit of the old one, which earlier records may still share.
        auto info = std::make_shared<SpriteDrawInfo>();
        info->textureKey = textureKey;
        info->frameName = frameName;
        info->textureRect = m_textureRect;
        info->rotated = rotated;
        info->flippedX = m_flippedX;
        info->flippedY = m_flippedY;
        m_drawInfo = std::move(info);
    }
    DrawRecord& record = renderer->addRecordCommand(getGlobalZOrder());
    record.setForNode(kDrawKind, *this, transform);
    record.key = frameName.empty() ? textureKey : frameName;
    record.payload = m_drawInfo;
}

}  // namespace eng
