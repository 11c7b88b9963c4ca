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
