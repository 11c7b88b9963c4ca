/*
 * Records a nine-slice picture for a back-end to stretch. The factories that take a name, file or
 * frame meet in initWithSpriteFrame, which stores the insets and the frame and starts the node at
 * the frame's original size. draw fills a fresh payload each time and resolves the insets at that
 * moment, so a setter call shows up in the next draw.
 */
#include "render/Scale9Sprite.h"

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

Scale9Sprite* Scale9Sprite::create() {
    auto* s = new Scale9Sprite();
    return autoreleaseOrNull(s, s->init());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        ENG_LOG_ERROR("Invalid spriteFrameName: %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return autoreleaseOrNull(s, s->initWithSpriteFrame(frame, capInsets));
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;  // logged by the texture cache
    // The rect counts only when both sides are positive; 50 x 0, for instance, selects the whole
    // texture.
    const Rect region =
        rect.size.width > 0 && rect.size.height > 0 ? rect : Rect(Vec2::ZERO, texture->getContentSize());
    return createWithSpriteFrame(SpriteFrame::create(texture, region), capInsets);
}

Scale9Sprite::~Scale9Sprite() = default;

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        ENG_LOG_ERROR("Scale9Sprite: no frame");
        return false;
    }
    if (!init()) return false;
    m_capInsets = capInsets;
    setSpriteFrame(frame);
    // Must follow setSpriteFrame, which fills m_originalSize.
    setContentSize(m_originalSize);
    return true;
}

// Leaves the content size alone, so a swapped frame is stretched to the size already set. Null
// keeps the present frame.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    m_frame.reset(frame);
    m_originalSize = frame->getOriginalSize();
}

Rect Scale9Sprite::getResolvedCapInsets() const {
    // One positive member is enough for the insets to count as given; they are then returned
    // unchanged.
    if (m_capInsets.size.width > 0 || m_capInsets.size.height > 0 || m_capInsets.origin.x > 0 ||
        m_capInsets.origin.y > 0)
        return m_capInsets;
    // A 30 x 60 frame gives origin (10, 20) and size 10 x 20.
    const float w = m_originalSize.width / 3, h = m_originalSize.height / 3;
    return Rect(w, h, w, h);
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    // A sprite from the plain create() has no frame until setSpriteFrame is called.
    if (!m_frame) return;
    auto info = std::make_shared<Scale9DrawInfo>();
    info->textureKey = m_frame->getTexture()->getKey();
    info->frameName = m_frame->getName();
    info->textureRect = m_frame->getRect();
    info->rotated = m_frame->isRotated();
    info->originalSize = m_originalSize;
    info->capInsets = getResolvedCapInsets();
    DrawRecord& record = renderer->addRecordCommand(getGlobalZOrder());
    record.setForNode(kDrawKind, *this, transform);
    // Read from info before the move below empties it.
    record.key = info->frameName.empty() ? info->textureKey : info->frameName;
    record.payload = std::move(info);
}

}  // namespace eng
