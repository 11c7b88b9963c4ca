#pragma once
// Hands functions from any thread to the engine's main thread. The frame
// loop runs a snapshot of the queue once per frame, in arrival order; a
// function queued while the snapshot runs waits for the next frame.
//
// Work handed to another thread (a picture decoded, an HTTP transfer, an
// answer of the Java side) is begun where it is handed over (beginWork
// gives it a ticket) and carried out under a WorkScope of that ticket on
// the worker; what the worker posts while the scope lives is the work's
// result, and the scope's end ends the work. Normally a result is queued
// as it comes. In lockstep (the headless host) results are held with
// their work, and waitForWork(), which the host calls before every frame,
// waits until every begun piece of work has ended, then queues the results
// in the order the work was begun: each result reaches the main thread on
// the frame after the one that began its work, in the same order, however
// fast the workers run.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class MainThreadQueue {
public:
    using Ticket = uint64_t;

    // Marks what the calling thread posts as the result of a piece of
    // work, for the scope's life, and ends the work with the scope. Made
    // first thing on the worker (it waits out the work delay there).
    class WorkScope {
    public:
        explicit WorkScope(Ticket ticket);
        ~WorkScope();
        WorkScope(const WorkScope&) = delete;
        WorkScope& operator=(const WorkScope&) = delete;

    private:
        Ticket m_ticket;
        Ticket m_outer;
    };

    static MainThreadQueue& instance();

    // Thread-safe; keeps arrival order. Inside a WorkScope in lockstep the
    // function is held with the scope's work instead.
    void post(std::function<void()> fn);
    // Runs fn on the main thread and waits for it. Called on the main
    // thread itself, it runs fn at once. Never held with a piece of work:
    // the main thread runs it also while it waits for the work, and
    // runPending runs it before what was posted.
    void runAndWait(const std::function<void()>& fn);
    // The same, waiting at most `bound` for the main thread to start fn:
    // false when it has not by then (a paused main loop), and fn is dropped
    // and never runs. True once fn has run (one that started within the
    // bound is waited for to its end).
    bool runAndWaitFor(const std::function<void()>& fn, std::chrono::milliseconds bound);

    // Main thread: runs what was queued before this call (what workers wait
    // for first). Returns the count.
    size_t runPending();
    size_t pending() const;
    // Drops everything queued and every result held (tests).
    void clear();

    // Marks the calling thread as the main thread.
    void setMainThread();
    bool isMainThread() const;

    // Any thread: a piece of work handed to a worker, whose WorkScope (or
    // endWork, when no worker takes it) ends it.
    Ticket beginWork();
    void endWork(Ticket ticket);
    // Pieces of work begun and not ended.
    size_t workInFlight() const;

    // Lockstep on or off; off queues the results already held.
    void setLockstep(bool on);
    bool isLockstep() const;
    // Main thread: waits until no work is in flight (running what workers
    // wait for meanwhile), then, in lockstep, queues the results held, by
    // order of beginning. False when work is still running after
    // `timeoutSeconds` (one log line; the results of the work that has
    // ended are queued all the same).
    bool waitForWork(double timeoutSeconds);

    // Every WorkScope first sleeps this long: the workers slowed, for
    // tests that show a lockstep run does not depend on their speed.
    void setWorkDelay(std::chrono::milliseconds delay);

private:
    struct Work {
        bool ended = false;
        std::vector<std::function<void()>> results;
    };

    MainThreadQueue();
    // Under the lock: the held results of the ended work queued in ticket
    // order, and that work forgotten.
    void queueEndedResultsLocked();

    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    std::condition_variable m_workChanged;
    std::deque<std::function<void()>> m_queue;
    // What workers wait for while the main thread waits for the work.
    std::deque<std::function<void()>> m_waited;
    std::thread::id m_mainThread;
    std::map<Ticket, Work> m_work;
    Ticket m_nextTicket = 1;
    bool m_lockstep = false;
    std::chrono::milliseconds m_workDelay{0};
};

}  // namespace eng
