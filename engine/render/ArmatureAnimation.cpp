/*
 * Puts an armature's timeline behind play and stop calls and passes its events on to handlers.
 * Each control call goes to the timeline first and is then logged with the director's time; a play
 * the timeline refuses gives a warning and no log entry. During an update the timeline reports
 * events one by one, and each goes to either the frame handler or the movement handler. Handlers
 * may replace themselves or remove the armature while they run.
 */
#include "render/ArmatureAnimation.h"

#include "base/Log.h"
#include "core/Director.h"
#include "render/Armature.h"
#include "render/Bone.h"

namespace eng {

ArmatureAnimation::ArmatureAnimation(Armature* armature) : m_armature(armature) {
    // The timeline is given a pointer into the armature's data, so the armature must have its data
    // before it creates its animation.
    m_timeline.setAnimation(&armature->getArmatureData()->animation);
}

const AnimationData* ArmatureAnimation::getAnimationData() const { return &m_armature->getArmatureData()->animation; }

int ArmatureAnimation::getMovementCount() const { return getAnimationData()->getMovementCount(); }

void ArmatureAnimation::log(const char* op, const std::string& movement) {
    m_calls.push_back(Call{Director::getInstance()->getTotalTime(), op, movement});
}

void ArmatureAnimation::play(const std::string& movement, int durationTo, int loop) {
    if (!m_timeline.play(movement, durationTo, loop)) {
        ENG_LOG_WARN("Armature %s: no movement [%s]", m_armature->getArmatureName().c_str(), movement.c_str());
        return;
    }
    log("play", movement);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    if (!m_timeline.playWithIndex(index, durationTo, loop)) {
        ENG_LOG_WARN("Armature %s: no movement at index %d", m_armature->getArmatureName().c_str(), index);
        return;
    }
    // The caller gave no single name here, so the log takes the one the timeline reports once it
    // has started.
    log("play", getCurrentMovementID());
}

void ArmatureAnimation::playWithNames(const std::vector<std::string>& movements, int durationTo, bool loop) {
    if (!m_timeline.playWithNames(movements, durationTo, loop)) {
        ENG_LOG_WARN("Armature %s: none of the movements exists", m_armature->getArmatureName().c_str());
        return;
    }
    log("play", getCurrentMovementID());
}

void ArmatureAnimation::stop() {
    m_timeline.stop();
    log("stop", getCurrentMovementID());
}

void ArmatureAnimation::pause() {
    m_timeline.pause();
    log("pause", getCurrentMovementID());
}

void ArmatureAnimation::resume() {
    m_timeline.resume();
    log("resume", getCurrentMovementID());
}

void ArmatureAnimation::gotoAndPause(int frame) {
    m_timeline.gotoAndPause(frame);
    log("gotoAndPause", getCurrentMovementID());
}

void ArmatureAnimation::setMovementEventCallFunc(Ref* target, SEL_MovementEventCallFunc selector) {
    // A null target or a null selector clears the handler, just as an empty function does in the
    // other overload.
    if (!target || !selector) {
        m_movementCallback = nullptr;
        return;
    }
    // The target is captured as a plain pointer and not retained, so it has to stay alive until
    // the handler is cleared or replaced.
    m_movementCallback = [target, selector](Armature* a, MovementEventType type, const std::string& id) {
        (target->*selector)(a, type, id);
    };
}

void ArmatureAnimation::setFrameEventCallFunc(Ref* target, SEL_FrameEventCallFunc selector) {
    if (!target || !selector) {
        m_frameCallback = nullptr;
        return;
    }
    m_frameCallback = [target, selector](Bone* bone, const std::string& evt, int origin, int current) {
        (target->*selector)(bone, evt, origin, current);
    };
}

void ArmatureAnimation::update(float dt) {
    Armature* armature = m_armature;
    // Remembered so that only a change from running to not running ends the reports; an armature
    // updated while it is not running still gets its events.
    const bool wasRunning = armature->isRunning();
    m_timeline.step(dt, [this, armature, wasRunning](const TimelineEvent& e) {
        // A handler that removed the armature ends the reports of this frame.
        if (wasRunning && !armature->isRunning()) {
            m_timeline.abortStep();
            return;
        }
        if (e.isFrameEvent) {
            if (!m_frameCallback) return;
            FrameEventCallback callback = m_frameCallback;  // the handler may clear it
            callback(armature->getBone(e.bone), e.name, e.originFrame, e.currentFrame);
        } else {
            if (!m_movementCallback) return;
            // Called through a copy for the same reason as above: assigning a new handler would
            // destroy the function object while it is executing.
            MovementEventCallback callback = m_movementCallback;
            callback(armature, e.type, e.movementId);
        }
        // Tested again straight after the handler, so that the timeline learns of a removal before
        // it goes on with the step.
        if (wasRunning && !armature->isRunning()) m_timeline.abortStep();
    });
}

}  // namespace eng
