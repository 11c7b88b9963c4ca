#pragma once
// An interval action that shakes its target around its start position:
// every step the offset jumps to the other side and keeps 61.8 % to 100 %
// of its size, so the shake dies down. Stopping puts the target back.

#include "core/Action.h"

class GameAction_Shake2D : public eng::ActionInterval {
public:
    static GameAction_Shake2D* create(float duration, float strength);
    static GameAction_Shake2D* createWithStrength(float duration, float strengthX, float strengthY);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    GameAction_Shake2D* clone() const override;
    GameAction_Shake2D* reverse() const override;
    void startWithTarget(eng::Node* target) override;
    void stop() override;
    void update(float t) override;

    float getStrengthX() const { return m_fStrengthX; }
    float getStrengthY() const { return m_fStrengthY; }

protected:
    GameAction_Shake2D() = default;
    ~GameAction_Shake2D() override = default;

private:
    using eng::ActionInterval::initWithDuration;

    float m_fOriginX = 0.0f;
    float m_fOriginY = 0.0f;
    float m_fStrengthX = 0.0f;
    float m_fStrengthY = 0.0f;
};
