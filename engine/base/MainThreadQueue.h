#pragma once
// Hands functions from any thread to the engine's main thread. The frame
// loop runs a snapshot of the queue once per frame, in arrival order; a
// function queued while the snapshot runs waits for the next frame.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace eng {

class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    // Thread-safe; keeps arrival order.
    void post(std::function<void()> fn);
    // Runs fn on the main thread and waits for it. Called on the main
    // thread itself, it runs fn at once.
    void runAndWait(const std::function<void()>& fn);
    // The same, waiting at most `bound` for the main thread to start fn:
    // false when it has not by then (a paused main loop), and fn is dropped
    // and never runs. True once fn has run (one that started within the
    // bound is waited for to its end).
    bool runAndWaitFor(const std::function<void()>& fn, std::chrono::milliseconds bound);

    // Main thread: runs what was queued before this call. Returns the count.
    size_t runPending();
    size_t pending() const;
    // Drops everything queued (tests).
    void clear();

    // Marks the calling thread as the main thread.
    void setMainThread();
    bool isMainThread() const;

private:
    MainThreadQueue();

    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    std::deque<std::function<void()>> m_queue;
    std::thread::id m_mainThread;
};

}  // namespace eng
