/*
 * Runs queued movements on a skeletal armature. play() changes the queue according to the
 * movement's play mode and may mark a start as pending, playAni() starts the head if one is
 * pending, and movementCallback() takes a completed head off and calls playAni() for the next. The
 * pending flag keeps an append from restarting the movement already running.
 */
#include "UI/Game_UI_Armature.h"

#include "render/ArmatureAnimation.h"
#include "render/RenderCreate.h"

Game_UI_Armature* Game_UI_Armature::create(const std::string& name) {
    auto* armature = new Game_UI_Armature();
    return eng::autoreleaseOrNull(armature, armature->init(name));
}

bool Game_UI_Armature::init(const std::string& name) {
    m_sArmatureName = name;
    return eng::Armature::init(name);
}

bool Game_UI_Armature::init(const std::string& name, eng::Bone* parentBone) {
    m_sArmatureName = name;
    return eng::Armature::init(name, parentBone);
}

void Game_UI_Armature::play(const Vesk_UI_Ani_ArmatureInfo& movement) {
    // With A playing and B waiting, a new C leaves C alone for mode 1, C A B for mode 3, A C for
    // mode 2 and A B C otherwise. Modes 1 and 3 start C at once; under 3, A stays queued and is
    // started anew once C has left.
    switch (movement.m_nPlayMode) {
    case 1:
        m_vQueue.clear();
        m_vQueue.push_back(movement);
        m_bStartPending = true;
        break;
    case 3:
        m_vQueue.push_front(movement);
        m_bStartPending = true;
        break;
    case 2:
        // Below two entries the one replaced is the head itself, so the new movement must start;
        // with more, only a waiting one is swapped and the head runs on.
        if (m_vQueue.size() < 2) {
            m_bStartPending = true;
        }
        if (!m_vQueue.empty()) {
            m_vQueue.pop_back();
        }
        m_vQueue.push_back(movement);
        break;
    default:
        m_vQueue.push_back(movement);
        if (m_vQueue.size() < 2) {
            m_bStartPending = true;
        }
        break;
    }
    playAni();
}

void Game_UI_Armature::playAni() {
    if (!m_bStartPending) {
        return;
    }
    // The head starts now; the next start waits for a completion or a play.
    m_bStartPending = false;
    eng::ArmatureAnimation* animation = getAnimation();
    if (animation == nullptr) {
        return;
    }
    animation->stop();
    if (m_vQueue.empty()) {
        return;
    }
    // A copy, because onEvent_beginEachAni() may call play() and change the queue while the name
    // is in use.
    const Vesk_UI_Ani_ArmatureInfo head = m_vQueue.front();
    const eng::AnimationData* data = animation->getAnimationData();
    if (data == nullptr || data->getMovement(head.m_sMovement) == nullptr) {
        return;
    }
    animation->play(head.m_sMovement, -1, -1);
    // A negative event mode removes both handlers, so no completion reaches the queue and the
    // movement stays in it until a later play() takes it out.
    if (head.m_nEventMode < 0) {
        animation->setMovementEventCallFunc(nullptr);
        animation->setFrameEventCallFunc(nullptr);
    } else {
        installEventCallbacks();
    }
    if (head.m_nEventMode == 0) {
        onEvent_beginEachAni(head.m_sMovement);
    }
}

void Game_UI_Armature::installEventCallbacks() {
    eng::ArmatureAnimation* animation = getAnimation();
    if (animation == nullptr) {
        return;
    }
    animation->setMovementEventCallFunc([this](eng::Armature* armature, eng::MovementEventType type,
                                               const std::string& id) { movementCallback(armature, type, id); });
    animation->setFrameEventCallFunc(
        [this](eng::Bone* bone, const std::string& event, int originFrame, int currentFrame) {
            frameCallback(bone, event, originFrame, currentFrame);
        });
}

void Game_UI_Armature::onEvent_beginEachAni(const std::string& /*movement*/) {}

void Game_UI_Armature::onEvent_endEachAni(const std::string& /*movement*/) {}

void Game_UI_Armature::onEvent_endLastAni(const std::string& /*movement*/) {}

void Game_UI_Armature::frameCallback(eng::Bone* /*bone*/, const std::string& /*event*/, int /*originFrame*/,
                                     int /*currentFrame*/) {}

void Game_UI_Armature::movementCallback(eng::Armature* /*armature*/, eng::MovementEventType type,
                                        const std::string& movementId) {
    if (type != eng::MovementEventType::COMPLETE || m_vQueue.empty()) {
        return;
    }
    const int mode = m_vQueue.front().m_nEventMode;
    // With event modes 0, 0, 1 queued, the first completion raises only the end event, the second
    // also the last-end event, and the third neither.
    if (mode == 0) {
        onEvent_endEachAni(movementId);
        // The end of the evented run: nothing follows, or an event-less movement.
        if (m_vQueue.size() == 1 || m_vQueue[1].m_nEventMode != 0) {
            onEvent_endLastAni(movementId);
        }
    }
    if (mode >= 0) {
        // When the last entry goes, playAni() finds the queue empty and only stops the animation.
        m_vQueue.pop_front();
        m_bStartPending = true;
        playAni();
    }
}
