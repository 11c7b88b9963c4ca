/*
 * Calls back per-frame updates and timers, then runs work handed over to the main thread. Entries
 * are matched by target pointer, and pausing applies to a whole target through m_pausedTargets,
 * not to single entries. update() walks copies of the lists, so callbacks may schedule and
 * unschedule freely; the removed flags, the frame number and the generation tell it which entries
 * in the copies still count.
 */
#include "core/Scheduler.h"

#include <algorithm>
#include <utility>

#include "base/Check.h"
#include "base/MainThreadQueue.h"
#include "object/RefPtr.h"

namespace eng {

namespace {

// Times within a microsecond count as reached, so that a duration that is
// a whole number of frames ends on the frame that reaches it, whatever the
// rounding of the float frame times.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

Scheduler* Scheduler::create() {
    auto* scheduler = new Scheduler();
    scheduler->autorelease();
    return scheduler;
}

// ----- timers

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    // Callback timers carry a null selector, so only the key tells apart those of one target.
    if (!ENG_CHECK(callback && !key.empty(), "schedule needs a callback and a key")) {
        return;
    }
    addTimer(target, key, nullptr, callback, interval, repeat, delay, paused);
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    if (!ENG_CHECK(selector && target, "schedule needs a selector and a target")) {
        return;
    }
    // Holds a plain pointer: the timer does not keep the target alive, so it must be unscheduled
    // before the target goes away.
    auto call = [target, selector](float dt) { (target->*selector)(dt); };
    addTimer(target, std::string(), selector, call, interval, repeat, delay, paused);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, REPEAT_FOREVER, 0.0f, paused);
}

void Scheduler::addTimer(const void* target, const std::string& key, SEL_SCHEDULE selector, const Callback& callback,
                         float interval, unsigned int repeat, float delay, bool paused) {
    // Scheduling the same target, key and selector again restarts the existing timer in its old
    // place in the list and ignores the paused argument.
    std::shared_ptr<Timer> timer = findTimer(target, key, selector);
    if (!timer) {
        // Must come before the push_back: once the target has an entry, the flag is left alone.
        notePausedFlag(target, paused);
        timer = std::make_shared<Timer>();
        timer->target = target;
        timer->key = key;
        timer->selector = selector;
        m_timers.push_back(timer);
    }
    timer->callback = callback;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->elapsed = 0.0;
    timer->executed = 0;
    // A delay replaces the first interval rather than adding to it: interval 0.5 with delay 2
    // fires at 2, 2.5, 3.
    timer->nextFire = timer->delay > 0.0 ? timer->delay : timer->interval;
    // Tells runTimer(), if it is inside this timer's callback, that its state was reset.
    timer->generation = ++m_nextGeneration;
    // A timer armed during an update is skipped for the rest of it, so it does not count frame
    // time from before it existed.
    timer->armedInFrame = m_frame;
}

std::shared_ptr<Scheduler::Timer> Scheduler::findTimer(const void* target, const std::string& key,
                                                       SEL_SCHEDULE selector) const {
    for (const auto& timer : m_timers) {
        if (timer->target == target && timer->selector == selector && timer->key == key) {
            return timer;
        }
    }
    return nullptr;
}

// The argument must not refer to an element of m_timers, because the erase would change it before
// the target is read below. The flag stops a copy of the list held by update() from still running
// the timer.
void Scheduler::removeTimer(const std::shared_ptr<Timer>& timer) {
    timer->removed = true;
    m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), timer), m_timers.end());
    forgetTargetIfUnused(timer->target);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (auto timer = findTimer(target, key, nullptr)) {
        removeTimer(timer);
    }
}

void Scheduler::unschedule(SEL_SCHEDULE selector, const Ref* target) {
    if (auto timer = findTimer(target, std::string(), selector)) {
        removeTimer(timer);
    }
}

ScopedHandle Scheduler::scopedKey(const std::string& key, const void* target) {
    // The handle's function keeps the scheduler alive but not the target, whose pointer is only
    // compared. It works by key, so it also removes a timer scheduled later under the same key and
    // target.
    return ScopedHandle([scheduler = RefPtr<Scheduler>(this), key, target] { scheduler->unschedule(key, target); });
}

ScopedHandle Scheduler::scopedKey(SEL_SCHEDULE selector, const Ref* target) {
    return ScopedHandle(
        [scheduler = RefPtr<Scheduler>(this), selector, target] { scheduler->unschedule(selector, target); });
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(target, key, nullptr) != nullptr;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    return findTimer(target, std::string(), selector) != nullptr;
}

size_t Scheduler::timerCount() const { return m_timers.size(); }

// ----- updates

void Scheduler::scheduleUpdateCallback(const Callback& callback, void* target, int priority, bool paused) {
    if (!callback) {
        return;
    }
    // A target has at most one update entry; scheduling again replaces its callback and priority
    // but keeps its order number.
    auto it = std::find_if(m_updates.begin(), m_updates.end(),
                           [target](const std::shared_ptr<UpdateEntry>& e) { return e->target == target; });
    std::shared_ptr<UpdateEntry> entry;
    if (it != m_updates.end()) {
        entry = *it;
        // Taken out before its priority changes, so that the list stays sorted for the search
        // below.
        m_updates.erase(it);
    } else {
        notePausedFlag(target, paused);
        entry = std::make_shared<UpdateEntry>();
        entry->target = target;
        entry->order = ++m_nextOrder;
    }
    entry->priority = priority;
    entry->callback = callback;
    // Lower priorities run first, and equal ones in the order first scheduled: priorities 0, 0, -1
    // run as third, first, second.
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), entry,
                                [](const std::shared_ptr<UpdateEntry>& a, const std::shared_ptr<UpdateEntry>& b) {
                                    return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
                                });
    m_updates.insert(pos, entry);
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto it = m_updates.begin(); it != m_updates.end(); ++it) {
        if ((*it)->target == target) {
            (*it)->removed = true;
            m_updates.erase(it);
            forgetTargetIfUnused(target);
            // The erase invalidates the iterator, and there is no second entry for this target to
            // look for.
            return;
        }
    }
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return std::any_of(m_updates.begin(), m_updates.end(),
                       [target](const std::shared_ptr<UpdateEntry>& e) { return e->target == target; });
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    // Iterates over a copy because removeTimer() changes m_timers.
    const auto timers = m_timers;
    for (const auto& timer : timers) {
        if (timer->target == target) {
            removeTimer(timer);
        }
    }
    unscheduleUpdate(target);
    m_pausedTargets.erase(target);
}

void Scheduler::unscheduleAll() {
    const auto timers = m_timers;
    for (const auto& timer : timers) {
        removeTimer(timer);
    }
    const auto updates = m_updates;
    for (const auto& entry : updates) {
        // System entries survive; all timers go, whoever owns them.
        if (entry->priority != PRIORITY_SYSTEM) {
            unscheduleUpdate(entry->target);
        }
    }
}

// ----- pausing

bool Scheduler::hasEntries(const void* target) const {
    return isUpdateScheduled(target) ||
           std::any_of(m_timers.begin(), m_timers.end(),
                       [target](const std::shared_ptr<Timer>& t) { return t->target == target; });
}

// Only a target's first entry sets its paused state; later ones join whatever state it is in.
void Scheduler::notePausedFlag(const void* target, bool paused) {
    if (hasEntries(target)) {
        return;
    }
    if (paused) {
        m_pausedTargets.insert(target);
    } else {
        m_pausedTargets.erase(target);
    }
}

// Dropping the flag with the last entry keeps a stale pause from affecting a later schedule with
// the same pointer.
void Scheduler::forgetTargetIfUnused(const void* target) {
    if (!hasEntries(target)) {
        m_pausedTargets.erase(target);
    }
}

void Scheduler::pauseTarget(const void* target) {
    // Pausing a target with no entries has no effect and is not remembered for later.
    if (hasEntries(target)) {
        m_pausedTargets.insert(target);
    }
}

void Scheduler::resumeTarget(const void* target) { m_pausedTargets.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return m_pausedTargets.count(target) != 0; }

// ----- hand-over

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    MainThreadQueue::instance().post(std::move(fn));
}

void Scheduler::runInMainThreadAndWait(const std::function<void()>& fn) { MainThreadQueue::instance().runAndWait(fn); }

size_t Scheduler::pendingHandOvers() const { return MainThreadQueue::instance().pending(); }

// ----- the frame

void Scheduler::runTimer(const std::shared_ptr<Timer>& timer, float dt) {
    // A paused timer gathers no elapsed time, so it continues where it stopped.
    if (timer->removed || timer->armedInFrame == m_frame || isTargetPaused(timer->target)) {
        return;
    }
    timer->elapsed += static_cast<double>(dt);
    const uint64_t generation = timer->generation;
    // A long frame is caught up with several calls: interval 0.5 and a first frame of 1.75 give
    // three calls, leaving nextFire at 2.0.
    while (timer->elapsed + kTimeEpsilon >= timer->nextFire) {
        // The callback gets the nominal time since its last call: the delay on a delayed first
        // call, the frame time when the interval is 0, otherwise the interval.
        double sinceLast = timer->interval;
        if (timer->executed == 0 && timer->delay > 0.0) {
            sinceLast = timer->delay;
        } else if (timer->interval <= 0.0) {
            sinceLast = static_cast<double>(dt);
        }
        ++timer->executed;
        // The repeat count excludes the first call: 2 means three calls, and 0 means one.
        const bool last = timer->repeat != REPEAT_FOREVER && timer->executed > timer->repeat;
        // Keep the callback alive even if the timer is rescheduled inside it.
        const Callback callback = timer->callback;
        callback(static_cast<float>(sinceLast));
        // The callback may have removed or rescheduled its own timer; the values read before it no
        // longer apply then.
        if (timer->removed || timer->generation != generation) {
            return;
        }
        if (last) {
            removeTimer(timer);
            return;
        }
        if (timer->interval <= 0.0) {
            // One call per frame.
            timer->nextFire = timer->elapsed;
            return;
        }
        timer->nextFire += timer->interval;
        // Paused from its own callback, the timer keeps its elapsed time, so calls still owed come
        // in the first update after it is resumed.
        if (isTargetPaused(timer->target)) {
            return;
        }
    }
}

void Scheduler::update(float dt) {
    // Raised before any callback, so that timers armed from here on carry this frame's number.
    ++m_frame;
    const auto updates = m_updates;
    for (const auto& entry : updates) {
        if (!entry->removed && !isTargetPaused(entry->target)) {
            // Copied because the callback may schedule its own target again, which overwrites the
            // entry's callback while it runs.
            const Callback callback = entry->callback;
            callback(dt);
        }
    }
    // Copied after the updates have run, so timers they removed are already gone; those they added
    // are skipped through armedInFrame.
    const auto timers = m_timers;
    for (const auto& timer : timers) {
        runTimer(timer, dt);
    }
    // Runs last, so handed-over functions see the results of this frame's updates and timers.
    MainThreadQueue::instance().runPending();
}

}  // namespace eng
