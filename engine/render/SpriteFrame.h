#pragma once
// A region of a texture shown by a sprite: the rectangle in the texture
// (pixels), whether it is stored rotated, its offset from the centre of the
// untrimmed picture and the untrimmed (original) size. Retains its texture.

#include "object/Rect.h"
#include "object/Ref.h"
#include "object/RefPtr.h"
#include "object/Size.h"
#include "object/Vec2.h"

#include <string>

namespace eng {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // The original size is the rectangle's size. Null for a null texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);

    Texture2D* getTexture() const { return m_texture.get(); }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }

    // The cache name ("" for a frame not from a cache).
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

private:
    SpriteFrame() = default;
    ~SpriteFrame() override;
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
    std::string m_name;
};

}  // namespace eng
