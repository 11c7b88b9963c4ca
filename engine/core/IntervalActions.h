#pragma once
// Interval actions on a node's position, scale, rotation and opacity, and
// the delay. Each one's final update sets the exact target value. The "To"
// forms have no reverse (null); the "By" forms reverse their change.

#include <cstdint>

#include "core/Action.h"
#include "core/Vec2.h"

namespace eng {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    ActionInterval* reverse() const override;

protected:
    MoveBy() = default;
    Vec2 m_delta;
    Vec2 m_start;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    ActionInterval* reverse() const override;

private:
    MoveTo() = default;
    Vec2 m_end;
};

// A parabolic jump: `jumps` arcs of `height` on the way to the end.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    ActionInterval* reverse() const override;

protected:
    JumpBy() = default;
    Vec2 m_delta;
    Vec2 m_start;
    float m_height = 0.0f;
    int m_jumps = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpTo* clone() const override;
    ActionInterval* reverse() const override;

private:
    JumpTo() = default;
    Vec2 m_end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    ActionInterval* reverse() const override;

protected:
    ScaleTo() = default;
    float m_endX = 1.0f, m_endY = 1.0f;
    float m_startX = 1.0f, m_startY = 1.0f;
};

// Multiplies the scale.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ActionInterval* reverse() const override;

private:
    ScaleBy() = default;
    float m_factorX = 1.0f, m_factorY = 1.0f;
};

// Degrees, clockwise positive.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    ActionInterval* reverse() const override;

private:
    RotateBy() = default;
    float m_delta = 0.0f;
    float m_startX = 0.0f, m_startY = 0.0f;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    ActionInterval* reverse() const override;

private:
    RotateTo() = default;
    float m_end = 0.0f;
    float m_start = 0.0f;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    ActionInterval* reverse() const override;

protected:
    FadeTo() = default;
    uint8_t m_to = 255;
    uint8_t m_from = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    ActionInterval* reverse() const override;

private:
    FadeIn() = default;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    ActionInterval* reverse() const override;

private:
    FadeOut() = default;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override;
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

private:
    DelayTime() = default;
};

}  // namespace eng
