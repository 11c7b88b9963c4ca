/*
 * Implements time-based changes of a node's position, scale, rotation and opacity, plus a plain
 * delay. The create functions store the goal of the change; startWithTarget then reads the node's
 * current state, and update computes a value from that start and the progress t. Because the start
 * is read late, an action continues from wherever the node is when it begins, so startWithTarget
 * has to run before update. Clones and reverses are built through create from the stored
 * parameters and carry no captured start.
 */
#include "core/IntervalActions.h"

#include <cmath>

#include "core/Node.h"

namespace eng {

namespace {

// Shared last step of the create functions. The result is autoreleased, so a caller that wants to
// keep it must retain it.
template <class T>
T* started(T* action, float duration) {
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

// Does not clamp: a t outside 0 to 1 extrapolates past a or b.
Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// ----- MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->m_delta = delta;
    return started(action, duration);
}

// The target must not be null, since its position is read here; update, by contrast, tolerates a
// missing target.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t) {
    if (m_target) {
        // Computed from the start rather than added to the current position, so rounding does not
        // build up over frames, and a position set elsewhere during the move is overwritten.
        m_target->setPosition(m_start + m_delta * t);
    }
}

MoveBy* MoveBy::clone() const { return create(getDuration(), m_delta); }
ActionInterval* MoveBy::reverse() const { return create(getDuration(), -m_delta); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->m_end = position;
    return started(action, duration);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the m_start that MoveBy::startWithTarget has just captured, so the base call comes
    // first.
    m_delta = m_end - m_start;
}

void MoveTo::update(float t) {
    if (m_target) {
        // At t = 1 the stored end is used as it is, since start + (end - start) can differ from it
        // by float rounding.
        m_target->setPosition(t == 1.0f ? m_end : lerp(m_start, m_end, t));
    }
}

MoveTo* MoveTo::clone() const { return create(getDuration(), m_end); }
ActionInterval* MoveTo::reverse() const { return nullptr; }

// ----- JumpBy / JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->m_delta = delta;
    action->m_height = height;
    // At least one jump: with 0, frac would stay 0 in update and the height would have no effect.
    action->m_jumps = jumps < 1 ? 1 : jumps;
    return started(action, duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target) {
        return;
    }
    if (t == 1.0f) {
        m_target->setPosition(m_start + m_delta);
        return;
    }
    // The fraction is the progress within the current jump. The factor 4 * frac * (1 - frac) is 0
    // at both ends and 1 in the middle: with 2 jumps of height 50, t = 0.25 gives frac 0.5 and an
    // arc height of 50, on top of a quarter of the vertical delta.
    const float frac = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
    const float y = m_height * 4.0f * frac * (1.0f - frac) + m_delta.y * t;
    m_target->setPosition(m_start + Vec2(m_delta.x * t, y));
}

JumpBy* JumpBy::clone() const { return create(getDuration(), m_delta, m_height, m_jumps); }
ActionInterval* JumpBy::reverse() const { return create(getDuration(), -m_delta, m_height, m_jumps); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    action->m_end = position;
    action->m_height = height;
    action->m_jumps = jumps < 1 ? 1 : jumps;
    return started(action, duration);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Turns the absolute end into the delta that JumpBy::update works with.
    m_delta = m_end - m_start;
}

// Only the final step differs from JumpBy: it sets the stored end instead of the sum of start and
// delta, which may be off by rounding. A missing target falls through to JumpBy::update, which
// returns.
void JumpTo::update(float t) {
    if (m_target && t == 1.0f) {
        m_target->setPosition(m_end);
        return;
    }
    JumpBy::update(t);
}

JumpTo* JumpTo::clone() const { return create(getDuration(), m_end, m_height, m_jumps); }
ActionInterval* JumpTo::reverse() const { return nullptr; }

// ----- ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->m_endX = scaleX;
    action->m_endY = scaleY;
    return started(action, duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The axes are captured separately, so a node with unequal scales keeps each axis on its own
    // line to its end value.
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) {
        return;
    }
    if (t == 1.0f) {
        m_target->setScale(m_endX, m_endY);
    } else {
        m_target->setScale(lerp(m_startX, m_endX, t), lerp(m_startY, m_endY, t));
    }
}

ScaleTo* ScaleTo::clone() const { return create(getDuration(), m_endX, m_endY); }
ActionInterval* ScaleTo::reverse() const { return nullptr; }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->m_factorX = scaleX;
    action->m_factorY = scaleY;
    return started(action, duration);
}

// Converts the factors into absolute end scales and leaves the rest to the inherited
// ScaleTo::update. A node at scale 2 with factor 1.5 ends at 3. The base call has to come first
// because it captures the starting scales.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

// Passes the factors, not the computed end scales, so the clone multiplies the scale of its own
// target.
ScaleBy* ScaleBy::clone() const { return create(getDuration(), m_factorX, m_factorY); }

ActionInterval* ScaleBy::reverse() const {
    // A factor of 0 has no reciprocal, so there is no reverse and callers must expect null.
    // Otherwise factor 2 reverses to 0.5.
    if (m_factorX == 0.0f || m_factorY == 0.0f) {
        return nullptr;
    }
    return create(getDuration(), 1.0f / m_factorX, 1.0f / m_factorY);
}

// ----- RotateBy / RotateTo

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* action = new RotateBy();
    action->m_delta = deltaAngle;
    return started(action, duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both skew angles are captured and advanced by the same delta, which preserves any difference
    // between them; a single rotation value would lose it.
    m_startX = target->getRotationSkewX();
    m_startY = target->getRotationSkewY();
}

void RotateBy::update(float t) {
    if (m_target) {
        m_target->setRotationSkewX(m_startX + m_delta * t);
        m_target->setRotationSkewY(m_startY + m_delta * t);
    }
}

RotateBy* RotateBy::clone() const { return create(getDuration(), m_delta); }
ActionInterval* RotateBy::reverse() const { return create(getDuration(), -m_delta); }

RotateTo* RotateTo::create(float duration, float angle) {
    auto* action = new RotateTo();
    action->m_end = angle;
    return started(action, duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateTo::update(float t) {
    if (m_target) {
        // Interpolates the plain numbers without looking for the shorter way round: from 350 to 10
        // the node passes 180 at t = 0.5.
        m_target->setRotation(t == 1.0f ? m_end : lerp(m_start, m_end, t));
    }
}

RotateTo* RotateTo::clone() const { return create(getDuration(), m_end); }
ActionInterval* RotateTo::reverse() const { return nullptr; }

// ----- fades

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->m_to = opacity;
    return started(action, duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) {
        return;
    }
    if (t == 1.0f) {
        m_target->setOpacity(m_to);
        return;
    }
    const float value = lerp(static_cast<float>(m_from), static_cast<float>(m_to), t);
    // Rounds to the nearest step instead of truncating: fading from 255 to 0, t = 0.5 gives 127.5
    // and stores 128. The clamp keeps an overshooting t from producing a value that uint8_t cannot
    // hold.
    m_target->setOpacity(static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, value)))));
}

FadeTo* FadeTo::clone() const { return create(getDuration(), m_to); }
ActionInterval* FadeTo::reverse() const { return nullptr; }

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->m_to = 255;
    return started(action, duration);
}

FadeIn* FadeIn::clone() const { return create(getDuration()); }
// Reverses to the fixed opposite end, not to the opacity the target had before the fade.
ActionInterval* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->m_to = 0;
    return started(action, duration);
}

FadeOut* FadeOut::clone() const { return create(getDuration()); }
ActionInterval* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

// ----- delay

DelayTime* DelayTime::create(float duration) { return started(new DelayTime(), duration); }
// Empty on purpose: a delay has an effect only through its duration.
void DelayTime::update(float /*t*/) {}
DelayTime* DelayTime::clone() const { return create(getDuration()); }
// Waiting is the same in both directions, so the reverse is an equal delay and not null.
DelayTime* DelayTime::reverse() const { return create(getDuration()); }

}  // namespace eng
