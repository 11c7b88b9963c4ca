#pragma once
// A list of sprite frames shown one after another, delayPerUnit seconds
// each, `loops` times. Retains its frames.

#include "object/Ref.h"
#include "object/Vector.h"

namespace eng {

class SpriteFrame;

class Animation : public Ref {
public:
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit = 0.0f,
                                             unsigned int loops = 1);

    const Vector<SpriteFrame*>& getFrames() const { return m_frames; }
    float getDelayPerUnit() const { return m_delay; }
    void setDelayPerUnit(float delay) { m_delay = delay; }
    unsigned int getLoops() const { return m_loops; }
    void setLoops(unsigned int loops) { m_loops = loops; }
    // Shows the frame the sprite had before, once the animation ends.
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    // frames x delay x loops.
    float getDuration() const;

private:
    Animation() = default;
    ~Animation() override;  // out of line: the frames are released where SpriteFrame is complete

    Vector<SpriteFrame*> m_frames;
    float m_delay = 0.0f;
    unsigned int m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

}  // namespace eng
