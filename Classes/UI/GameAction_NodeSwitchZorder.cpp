/*
 * Sets the target's local z-order to a stored number when the action updates; the progress value
 * plays no part.
 */
#include "UI/GameAction_NodeSwitchZorder.h"

#include "core/Node.h"

GameAction_NodeSwitchZorder* GameAction_NodeSwitchZorder::create(int zOrder) {
    auto* action = new GameAction_NodeSwitchZorder();
    if (!action->initWithTag(zOrder)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool GameAction_NodeSwitchZorder::initWithTag(int zOrder) {
    m_nZOrder = zOrder;
    return true;
}

GameAction_NodeSwitchZorder* GameAction_NodeSwitchZorder::clone() const { return create(m_nZOrder); }

// The target's earlier order is not recorded, so the reverse applies the same order again instead
// of undoing it.
GameAction_NodeSwitchZorder* GameAction_NodeSwitchZorder::reverse() const { return clone(); }

void GameAction_NodeSwitchZorder::update(float /*t*/) {
    if (m_target != nullptr) {
        m_target->setLocalZOrder(m_nZOrder);
    }
}
