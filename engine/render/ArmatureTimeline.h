#pragma once
// The playback maths of one armature: which movement plays, the playhead in
// frames, loops, speed, and the movement and frame events each step causes.
// Frames advance at the movement's fps x speed scale. A non-looping
// movement completes (COMPLETE, once) when the playhead reaches its last
// frame; a looping one wraps after its last frame (LOOP_COMPLETE per loop).
// START is reported by the first step after play, which also counts its
// time (no frame is lost).

#include "render/ArmatureData.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

struct TimelineEvent {
    bool isFrameEvent = false;
    MovementEventType type = MovementEventType::START;  // movement events
    std::string movementId;
    std::string bone;  // frame events
    std::string name;  // frame events
    int originFrame = 0;
    int currentFrame = 0;
};

class ArmatureTimeline {
public:
    // Called for every event in order. Anything may happen inside (play,
    // stop, removal of the owner); the step ends early when playback was
    // changed by the handler.
    using Sink = std::function<void(const TimelineEvent&)>;

    explicit ArmatureTimeline(const AnimationData* animation = nullptr) : m_animation(animation) {}
    void setAnimation(const AnimationData* animation);

    // loop: -1 = the movement's own setting, 0 = once, 1 = loop. False (and
    // nothing changes) for an unknown movement.
    bool play(const std::string& movement, int durationTo = -1, int loop = -1);
    bool playWithIndex(int index, int durationTo = -1, int loop = -1);
    // Plays the movements one after another; with loop the list repeats.
    // A movement that a completion handler starts (play, playWithIndex)
    // while the list has more to play does not end the list: the list goes
    // on, and the latest such movement starts after the list's last one,
    // unless the handler of that last completion starts one of its own.
    bool playWithNames(const std::vector<std::string>& names, int durationTo = -1, bool loop = false);
    void stop();
    void pause();
    void resume();
    // Shows a frame of the current movement and pauses there.
    void gotoAndPause(int frame);

    void setSpeedScale(float scale) { m_speedScale = scale; }
    float getSpeedScale() const { return m_speedScale; }

    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_paused; }
    bool isComplete() const { return m_complete; }
    const std::string& getCurrentMovementID() const;
    const MovementData* currentMovement() const { return m_movement; }
    int getCurrentFrameIndex() const;
    float getCurrentFrame() const { return m_frame; }
    // Frames of the current movement (0 without one).
    int getRawDuration() const { return m_movement ? m_movement->frames : 0; }
    float getCurrentFps() const { return m_movement ? m_movement->fps : 0.0f; }
    bool isLooping() const { return m_loop; }
    int getDurationTo() const { return m_durationTo; }

    // Advances by dt seconds and reports the events that fall due.
    void step(float dt, const Sink& sink);
    // Called from a handler: report nothing more in this step (the owner
    // went away), leaving playback as it is.
    void abortStep() { m_abort = true; }

private:
    void start(const MovementData* movement, int durationTo, int loop);
    // While a list's completion handler runs: keeps the movement for the
    // list's end instead of starting it (true when it was kept).
    bool deferWhileListGoesOn(const MovementData* movement, int durationTo, int loop);
    bool emit(const Sink& sink, const TimelineEvent& e, unsigned generation);
    bool frameEvents(const Sink& sink, int from, int to, unsigned generation);

    const AnimationData* m_animation = nullptr;
    const MovementData* m_movement = nullptr;
    std::vector<std::string> m_list;  // playWithNames
    size_t m_listIndex = 0;
    bool m_listLoop = false;
    bool m_listHolds = false;  // a completion handler runs and the list goes on
    struct Deferred {
        const MovementData* movement = nullptr;
        int durationTo = -1;
        int loop = -1;
    } m_deferred;  // started by a handler meanwhile, for the list's end
    float m_frame = 0.0f;
    int m_lastFrameSeen = -1;  // the last frame whose events were reported
    float m_speedScale = 1.0f;
    int m_durationTo = 0;
    bool m_loop = false;
    bool m_playing = false;
    bool m_paused = false;
    bool m_complete = false;
    bool m_startPending = false;
    unsigned m_generation = 0;  // bumped by every change of playback
    bool m_abort = false;
};

}  // namespace eng
