#pragma once
// Per-frame updates, custom timers and the hand-over of functions to the
// main thread. The scheduler holds no references to its targets: a target
// must unschedule itself before it goes (Node does).
//
// Timer rules (times count in frames' delta times, in double):
// - repeat n gives n + 1 calls; REPEAT_FOREVER never stops;
// - delay > 0: the first call comes after delay, then every interval;
//   delay 0: the first call comes one interval after scheduling;
// - interval 0: one call every frame;
// - a frame longer than the interval makes several calls (catch-up);
// - one timer per key (target + selector, or target + string): scheduling
//   the key again replaces its callback and restarts it with the new
//   interval, repeat and delay;
// - unscheduling, also from inside the timer's own callback, stops it at
//   once; a target paused or removed gets no further calls in the frame;
// - the callback gets the time the call waited for: the delay for the
//   first call after a delay, else the interval (for interval 0, the
//   frame's delta time).
//
// A frame (update) runs, in order: the per-frame updates by priority, then
// registration order (the action manager at system priority comes first);
// the custom timers in registration order; the main-thread hand-over queue.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "object/Ref.h"
#include "object/ScopedHandle.h"

namespace eng {

class Scheduler : public Ref {
public:
    static constexpr unsigned int REPEAT_FOREVER = std::numeric_limits<unsigned int>::max() - 1;
    static constexpr int PRIORITY_SYSTEM = std::numeric_limits<int>::min();
    static constexpr int PRIORITY_NON_SYSTEM_MIN = PRIORITY_SYSTEM + 1;

    using Callback = std::function<void(float)>;

    static Scheduler* create();

    // ----- timers
    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay, bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);

    void unschedule(const std::string& key, const void* target);
    void unschedule(SEL_SCHEDULE selector, const Ref* target);
    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    // A handle that unschedules the key when it goes (whatever timer the key
    // has by then). The handle keeps the scheduler alive, not the target.
    ScopedHandle scopedKey(const std::string& key, const void* target);
    ScopedHandle scopedKey(SEL_SCHEDULE selector, const Ref* target);

    // ----- per-frame updates: target->update(dt) every frame
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdateCallback([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void scheduleUpdateCallback(const Callback& callback, void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    // Every timer and the update of the target.
    void unscheduleAllForTarget(const void* target);
    // Every timer and update except those of system priority.
    void unscheduleAll();

    // A paused target keeps its timers but gets no calls and its timers do
    // not advance. The state is kept while the target has timers or an
    // update; a target with none takes the paused flag of its next schedule.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // ----- main-thread hand-over (thread-safe)
    // Runs fn on the main thread in the frame's hand-over step, in arrival
    // order; fn posted while the step runs waits for the next frame.
    void performFunctionInMainThread(std::function<void()> fn);
    // Blocks until fn has run on the main thread (at once on the main thread).
    void runInMainThreadAndWait(const std::function<void()>& fn);
    size_t pendingHandOvers() const;

    // ----- the frame
    void update(float dt);

    size_t timerCount() const;

private:
    Scheduler() = default;

    struct Timer {
        const void* target = nullptr;
        std::string key;
        SEL_SCHEDULE selector = nullptr;
        Callback callback;
        double interval = 0.0;
        double delay = 0.0;
        unsigned int repeat = 0;
        double elapsed = 0.0;
        double nextFire = 0.0;
        unsigned int executed = 0;
        bool removed = false;
        uint64_t generation = 0;
        // The frame in which it was (re)scheduled: a timer scheduled during
        // a frame starts counting in the next one.
        uint64_t armedInFrame = 0;
    };
    struct UpdateEntry {
        const void* target = nullptr;
        int priority = 0;
        Callback callback;
        bool removed = false;
        uint64_t order = 0;
    };

    void addTimer(const void* target, const std::string& key, SEL_SCHEDULE selector, const Callback& callback,
                  float interval, unsigned int repeat, float delay, bool paused);
    std::shared_ptr<Timer> findTimer(const void* target, const std::string& key, SEL_SCHEDULE selector) const;
    void removeTimer(const std::shared_ptr<Timer>& timer);
    void runTimer(const std::shared_ptr<Timer>& timer, float dt);
    void notePausedFlag(const void* target, bool paused);
    void forgetTargetIfUnused(const void* target);
    bool hasEntries(const void* target) const;

    std::vector<std::shared_ptr<Timer>> m_timers;
    std::vector<std::shared_ptr<UpdateEntry>> m_updates;
    std::unordered_set<const void*> m_pausedTargets;
    uint64_t m_nextOrder = 0;
    uint64_t m_nextGeneration = 0;
    uint64_t m_frame = 0;
};

}  // namespace eng
