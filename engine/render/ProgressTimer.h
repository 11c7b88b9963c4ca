#pragma once
// Shows part of a sprite: a radial wedge that fills clockwise from 12
// o'clock (counter-clockwise when reversed) around the midpoint, or a bar.
//
// Draw record kind "progress": key = the sprite's frame name or texture
// key; payload ProgressDrawInfo.

#include "core/DrawRecord.h"
#include "core/Node.h"
#include "object/RefPtr.h"

namespace eng {

class Sprite;

struct ProgressDrawInfo : DrawPayload {
    int type = 0;             // ProgressTimer::Type
    float percentage = 0.0f;  // 0..100
    Vec2 midpoint;
    bool reverse = false;
    // Radial: the filled sector, degrees clockwise from 12 o'clock.
    float startAngle = 0.0f;
    float sweepAngle = 0.0f;  // negative = counter-clockwise
    Vec2 barChangeRate;
};

class ProgressTimer : public Node {
public:
    static constexpr const char* kDrawKind = "progress";
    enum class Type { RADIAL = 0, BAR = 1 };

    // Null for a null sprite. The sprite is retained.
    static ProgressTimer* create(Sprite* sprite);

    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    bool isReverseDirection() const { return m_reverse; }
    void setMidpoint(const Vec2& midpoint) { m_midpoint = midpoint; }
    const Vec2& getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(const Vec2& rate) { m_barChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    Sprite* getSprite() const { return m_sprite.get(); }
    void setSprite(Sprite* sprite);

    // The radial sweep in degrees: clockwise positive, counter-clockwise
    // negative when reversed.
    float getSweepAngle() const;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ProgressTimer() = default;
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

private:
    RefPtr<Sprite> m_sprite;
    Type m_type = Type::RADIAL;
    float m_percentage = 0.0f;
    bool m_reverse = false;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1.0f, 1.0f};
};

}  // namespace eng
