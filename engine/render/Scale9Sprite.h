#pragma once
// A nine-slice sprite: the frame's corners keep their size, the edges and
// the centre stretch to the content size. Cap insets are in the frame's
// original size; a zero rectangle means the middle third.
//
// Draw record kind "scale9": key = the frame name; payload Scale9DrawInfo.

#include "core/DrawRecord.h"
#include "core/Node.h"
#include "object/RefPtr.h"

#include <string>

namespace eng {

class SpriteFrame;

struct Scale9DrawInfo : DrawPayload {
    std::string textureKey;
    std::string frameName;
    Rect textureRect;
    bool rotated = false;
    Size originalSize;
    Rect capInsets;  // resolved, never zero
};

class Scale9Sprite : public Node {
public:
    static constexpr const char* kDrawKind = "scale9";

    static Scale9Sprite* create();
    // Null + "Invalid spriteFrameName: <name>" when the frame is missing.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    // A region of an image file (a zero rect = the whole image).
    static Scale9Sprite* create(const std::string& file, const Rect& rect = Rect::ZERO,
                                const Rect& capInsets = Rect::ZERO);

    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    void setCapInsets(const Rect& capInsets) { m_capInsets = capInsets; }
    const Rect& getCapInsets() const { return m_capInsets; }
    // The insets in use: the given ones, or the middle third.
    Rect getResolvedCapInsets() const;
    const Size& getOriginalSize() const { return m_originalSize; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Scale9Sprite() = default;
    ~Scale9Sprite() override;
    bool init() override;

private:
    RefPtr<SpriteFrame> m_frame;
    Rect m_capInsets;
    Size m_originalSize;
};

}  // namespace eng
