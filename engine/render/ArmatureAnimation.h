#pragma once
// The animation of one armature: plays its movements by name or index,
// reports movement and frame events in the update phase, and keeps a log
// of play, stop and pause calls with the director's time (tests).

#include "object/Ref.h"
#include "render/ArmatureTimeline.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Armature;
class Bone;

using SEL_MovementEventCallFunc = void (Ref::*)(Armature*, MovementEventType, const std::string&);
using SEL_FrameEventCallFunc = void (Ref::*)(Bone*, const std::string&, int, int);

class ArmatureAnimation : public Ref {
public:
    using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;
    using FrameEventCallback = std::function<void(Bone*, const std::string&, int originFrame, int currentFrame)>;

    struct Call {
        double time = 0.0;
        std::string op;  // "play", "stop", "pause", "resume", "gotoAndPause"
        std::string movement;
    };

    // loop: -1 = the movement's own setting, 0 = once, 1 = loop. An unknown
    // movement logs and changes nothing.
    void play(const std::string& movement, int durationTo = -1, int loop = -1);
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void playWithNames(const std::vector<std::string>& movements, int durationTo = -1, bool loop = false);
    void stop();
    void pause();
    void resume();
    void gotoAndPause(int frame);
    bool isPlaying() const { return m_timeline.isPlaying(); }
    bool isPause() const { return m_timeline.isPaused(); }
    bool isComplete() const { return m_timeline.isComplete(); }

    void setSpeedScale(float scale) { m_timeline.setSpeedScale(scale); }
    float getSpeedScale() const { return m_timeline.getSpeedScale(); }
    // Frames of the current movement.
    int getRawDuration() const { return m_timeline.getRawDuration(); }
    // Frames per second of the current movement (before the speed scale).
    float getCurrentFps() const { return m_timeline.getCurrentFps(); }
    const std::string& getCurrentMovementID() const { return m_timeline.getCurrentMovementID(); }
    int getCurrentFrameIndex() const { return m_timeline.getCurrentFrameIndex(); }
    float getCurrentFrame() const { return m_timeline.getCurrentFrame(); }
    const MovementData* getCurrentMovement() const { return m_timeline.currentMovement(); }
    int getMovementCount() const;
    const AnimationData* getAnimationData() const;

    // nullptr clears.
    void setMovementEventCallFunc(MovementEventCallback callback) { m_movementCallback = std::move(callback); }
    void setMovementEventCallFunc(Ref* target, SEL_MovementEventCallFunc selector);
    void setFrameEventCallFunc(FrameEventCallback callback) { m_frameCallback = std::move(callback); }
    void setFrameEventCallFunc(Ref* target, SEL_FrameEventCallFunc selector);

    const std::vector<Call>& getCallLog() const { return m_calls; }

    // One frame (called by the armature's update).
    void update(float dt);

private:
    friend class Armature;
    explicit ArmatureAnimation(Armature* armature);
    ~ArmatureAnimation() override = default;
    void log(const char* op, const std::string& movement);

    Armature* m_armature;  // the owner; not retained
    ArmatureTimeline m_timeline;
    MovementEventCallback m_movementCallback;
    FrameEventCallback m_frameCallback;
    std::vector<Call> m_calls;
};

}  // namespace eng

#define ENG_MOVEMENTEVENT_SELECTOR(method) static_cast<::eng::SEL_MovementEventCallFunc>(&method)
#define ENG_FRAMEEVENT_SELECTOR(method) static_cast<::eng::SEL_FrameEventCallFunc>(&method)
