/*
 * Turns an action's progress into frames set on a sprite. The duration is read from the animation
 * once, at creation; when the action starts it remembers the sprite's current frame, each update
 * maps progress to a frame index and touches the sprite only when that index changes, and stopping
 * can put the remembered frame back. A target that is not a Sprite is left alone.
 */
#include "render/Animate.h"

#include "base/Log.h"
#include "render/Animation.h"
#include "render/RenderCreate.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"

#include <cmath>

namespace eng {

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    return autoreleaseOrNull(a, a->initWithAnimation(animation));
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        ENG_LOG_ERROR("Animate: no animation");
        return false;
    }
    if (!initWithDuration(animation->getDuration())) return false;
    m_animation.reset(animation);
    return true;
}

Animate::~Animate() = default;

Animate* Animate::clone() const { return create(m_animation.get()); }

Animate* Animate::reverse() const {
    Vector<SpriteFrame*> frames;
    const auto& mine = m_animation->getFrames();
    // Counting down with i-- > 0 reaches index 0 without the unsigned index wrapping, and skips an
    // empty list.
    for (size_t i = mine.size(); i-- > 0;) frames.pushBack(mine.at(i));
    Animation* reversed =
        Animation::createWithSpriteFrames(frames, m_animation->getDelayPerUnit(), m_animation->getLoops());
    if (!reversed) return nullptr;
    reversed->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(reversed);
}

int Animate::frameIndexAt(float t) const {
    const int n = static_cast<int>(m_animation->getFrames().size());
    if (n == 0) return -1;
    const int loops = static_cast<int>(m_animation->getLoops() > 0 ? m_animation->getLoops() : 1);
    const int total = n * loops;
    // With 4 frames and 2 loops there are 8 slots: t = 0.6 gives floor(4.8) = 4, and 4 % 4 shows
    // frame 0 of the second pass.
    int slot = static_cast<int>(std::floor(t * static_cast<float>(total)));
    // At t = 1 the slot would be 8 and wrap to frame 0; held at 7 it stays on frame 3, the last.
    if (slot >= total) slot = total - 1;
    if (slot < 0) slot = 0;
    return slot % n;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index equals -1, so the first update after a start sets a frame even when the action is
    // run again.
    m_shown = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    m_originalFrame.reset(sprite ? sprite->getSpriteFrame() : nullptr);
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (sprite && m_originalFrame && m_animation->getRestoreOriginalFrame())
        sprite->setSpriteFrame(m_originalFrame.get());
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    const int index = frameIndexAt(t);
    if (!sprite || index < 0 || index == m_shown) return;
    m_shown = index;
    sprite->setSpriteFrame(m_animation->getFrames().at(static_cast<size_t>(index)));
}

}  // namespace eng
