/*
 * Shakes a node by throwing its offset from a remembered origin to the opposite side at each
 * update. startWithTarget records the origin and makes the first jump at full strength, update
 * works from the node's current position, and stop puts the origin back. Anything else that moves
 * the node meanwhile feeds into the shake and is lost at the stop.
 */
#include "UI/GameAction_Shake2D.h"

#include "Vesk/Vesk_RandomStream.h"
#include "base/Log.h"
#include "core/Node.h"

GameAction_Shake2D* GameAction_Shake2D::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

GameAction_Shake2D* GameAction_Shake2D::createWithStrength(float duration, float strengthX, float strengthY) {
    auto* action = new GameAction_Shake2D();
    if (!action->initWithDuration(duration, strengthX, strengthY)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool GameAction_Shake2D::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!eng::ActionInterval::initWithDuration(duration)) {
        return false;
    }
    m_fStrengthX = strengthX;
    m_fStrengthY = strengthY;
    return true;
}

GameAction_Shake2D* GameAction_Shake2D::clone() const {
    return createWithStrength(getDuration(), m_fStrengthX, m_fStrengthY);
}

// The signs are drawn afresh at each start, so negated strengths still begin on a random side.
GameAction_Shake2D* GameAction_Shake2D::reverse() const {
    return createWithStrength(getDuration(), -m_fStrengthX, -m_fStrengthY);
}

void GameAction_Shake2D::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    if (target == nullptr) {
        m_fOriginX = 0.0f;
        m_fOriginY = 0.0f;
        return;
    }
    m_fOriginX = target->getPositionX();
    m_fOriginY = target->getPositionY();
    // Maps a draw of 1 to -1 and a draw of 2 to +1, separately for each axis.
    const int signX = 2 * Vesk_RandomStream::screens().nextInt(1, 2) - 3;
    const int signY = 2 * Vesk_RandomStream::screens().nextInt(1, 2) - 3;
    target->setPosition(m_fOriginX + static_cast<float>(signX) * m_fStrengthX,
                        m_fOriginY + static_cast<float>(signY) * m_fStrengthY);
}

void GameAction_Shake2D::update(float /*t*/) {
    if (m_target == nullptr) {
        return;
    }
    // The offset is read back from the node, so shrinking goes by the number of updates, not by
    // elapsed time. From an offset of 10, a draw of 8 puts the node at -8; the next step lands
    // between 4.944 and 8.
    const float dx = m_target->getPositionX() - m_fOriginX;
    const float dy = m_target->getPositionY() - m_fOriginY;
    const float nx = Vesk_RandomStream::screens().nextFloat(dx * 0.618f, dx);
    const float ny = Vesk_RandomStream::screens().nextFloat(dy * 0.618f, dy);
    m_target->setPosition(m_fOriginX - nx, m_fOriginY - ny);
    ENG_LOG("shake %f %f", static_cast<double>(nx), static_cast<double>(ny));
}

void GameAction_Shake2D::stop() {
    if (m_target != nullptr) {
        // Done before the base stop, while m_target is still at hand.
        m_target->setPosition(m_fOriginX, m_fOriginY);
    }
    eng::ActionInterval::stop();
}
