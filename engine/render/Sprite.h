#pragma once
// A node that shows a sprite frame (a region of a texture). Its content
// size is the frame's original size. Retains its texture and frame.
//
// Draw record kind "sprite": key = the frame name, or the texture key for a
// sprite made from a file or texture; the payload is a SpriteDrawInfo.

#include "core/DrawRecord.h"
#include "core/Node.h"
#include "object/RefPtr.h"

#include <memory>
#include <string>

namespace eng {

class SpriteFrame;
class Texture2D;

struct SpriteDrawInfo : DrawPayload {
    std::string textureKey;
    std::string frameName;
    Rect textureRect;
    bool rotated = false;
    bool flippedX = false;
    bool flippedY = false;
};

class Sprite : public Node {
public:
    static constexpr const char* kDrawKind = "sprite";

    // An empty sprite: a container that draws nothing.
    static Sprite* create();
    // From an image file; null + a log line when it cannot be loaded.
    static Sprite* create(const std::string& file);
    // Null + "Invalid spriteFrameName: <name>" when the cache has no frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    virtual void setSpriteFrame(SpriteFrame* frame);
    // Logs "Invalid spriteFrameName: <name>" and keeps the frame when missing.
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    bool isFrameDisplayed(SpriteFrame* frame) const;

    // Shows the whole texture (content size = the texture's size).
    virtual void setTexture(Texture2D* texture);
    // Logs and keeps the texture when the file cannot be loaded.
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return m_texture.get(); }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_textureRect; }

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    // What the sprite shows (tests): the frame's cache name and the texture key.
    std::string getFrameName() const;
    std::string getTextureKey() const;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Sprite();
    ~Sprite() override;

private:
    void setFrameInternal(SpriteFrame* frame);

    RefPtr<Texture2D> m_texture;
    RefPtr<SpriteFrame> m_frame;
    Rect m_textureRect;
    bool m_flippedX = false;
    bool m_flippedY = false;
    // The last draw's payload, drawn again while the sprite shows the same.
    std::shared_ptr<const SpriteDrawInfo> m_drawInfo;
};

}  // namespace eng
