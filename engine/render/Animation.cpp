/*
 * Builds an animation from a list of frames and works out how long it plays.
 */
#include "render/Animation.h"

#include "render/RenderCreate.h"
#include "render/SpriteFrame.h"

namespace eng {

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    auto* animation = new Animation();
    animation->m_frames = frames;
    animation->m_delay = delayPerUnit;
    animation->m_loops = loops;
    return autoreleaseOrNull(animation, true);
}

Animation::~Animation() = default;

float Animation::getDuration() const {
    // 4 frames of 0.25 seconds with 2 loops last 2 seconds; no frames or zero loops give 0.
    return static_cast<float>(m_frames.size()) * m_delay * static_cast<float>(m_loops);
}

}  // namespace eng
