#pragma once
// Plays an Animation on a Sprite: at progress t the frame shown is the one
// whose time slot holds t (the last frame at the end).

#include "core/Action.h"
#include "object/RefPtr.h"

namespace eng {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    // Null for a null animation.
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return m_animation.get(); }
    // The frame index shown at progress t.
    int frameIndexAt(float t) const;

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Animate() = default;
    ~Animate() override;
    bool initWithAnimation(Animation* animation);

    RefPtr<Animation> m_animation;
    RefPtr<SpriteFrame> m_originalFrame;
    int m_shown = -1;
};

}  // namespace eng
