#include "MainThreadQueue.h"

#include <memory>
#include <utility>

namespace eng {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue* q = new MainThreadQueue();
    return *q;
}

MainThreadQueue::MainThreadQueue() : m_mainThread(std::this_thread::get_id()) {}

void MainThreadQueue::post(std::function<void()> fn) {
    if (!fn) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(std::move(fn));
}

void MainThreadQueue::runAndWait(const std::function<void()>& fn) {
    if (!fn) {
        return;
    }
    if (isMainThread()) {
        fn();
        return;
    }
    auto finished = std::make_shared<bool>(false);
    post([this, fn, finished] {
        fn();
        std::lock_guard<std::mutex> lock(m_mutex);
        *finished = true;
        m_done.notify_all();
    });
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [&] { return *finished; });
}

bool MainThreadQueue::runAndWaitFor(const std::function<void()>& fn, std::chrono::milliseconds bound) {
    if (!fn) {
        return true;
    }
    if (isMainThread()) {
        fn();
        return true;
    }
    enum class Stage { Queued, Running, Done, Dropped };
    auto stage = std::make_shared<Stage>(Stage::Queued);
    post([this, fn, stage] {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (*stage == Stage::Dropped) {
                return;
            }
            *stage = Stage::Running;
        }
        fn();
        std::lock_guard<std::mutex> lock(m_mutex);
        *stage = Stage::Done;
        m_done.notify_all();
    });
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_done.wait_for(lock, bound, [&] { return *stage == Stage::Done; })) {
        return true;
    }
    if (*stage == Stage::Queued) {
        // Dropped under the lock: the main thread sees it before it could
        // start fn, whose captures may be gone with the caller.
        *stage = Stage::Dropped;
        return false;
    }
    m_done.wait(lock, [&] { return *stage == Stage::Done; });
    return true;
}

size_t MainThreadQueue::runPending() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        batch.swap(m_queue);
    }
    for (auto& fn : batch) {
        fn();
    }
    return batch.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.clear();
}

void MainThreadQueue::setMainThread() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mainThread = std::this_thread::get_id();
}

bool MainThreadQueue::isMainThread() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::this_thread::get_id() == m_mainThread;
}

}  // namespace eng
