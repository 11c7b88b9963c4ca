/*
 * Describes a region of a texture as an object that sprites can share. Both create forms end in
 * init, which checks the texture before storing anything; on failure the new object is released
 * and the caller gets null.
 */
#include "render/SpriteFrame.h"

#include "base/Log.h"
#include "render/RenderCreate.h"
#include "render/Texture2D.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    // A 32 x 16 rect gives an unrotated frame with no offset and original size 32 x 16.
    return create(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    auto* frame = new SpriteFrame();
    return autoreleaseOrNull(frame, frame->init(texture, rect, rotated, offset, originalSize));
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (!texture) {
        ENG_LOG_ERROR("SpriteFrame: no texture");
        return false;
    }
    m_texture.reset(texture);
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

SpriteFrame::~SpriteFrame() = default;

}  // namespace eng
