#pragma once
// An instant action that sets its target's local z-order: placed in a
// sequence, it lifts or lowers a node at a fixed point of an animation.

#include "core/Action.h"

class GameAction_NodeSwitchZorder : public eng::ActionInstant {
public:
    static GameAction_NodeSwitchZorder* create(int zOrder);
    bool initWithTag(int zOrder);

    GameAction_NodeSwitchZorder* clone() const override;
    GameAction_NodeSwitchZorder* reverse() const override;
    void update(float t) override;

    int getZOrder() const { return m_nZOrder; }

protected:
    GameAction_NodeSwitchZorder() = default;
    ~GameAction_NodeSwitchZorder() override = default;

private:
    int m_nZOrder = 0;
};
