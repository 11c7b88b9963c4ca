/*
 * Keeps each worker beside a flag that it sets when its work returns, so that start() can join
 * ended workers without waiting for busy ones.
 */
#include "net/WorkerThreads.h"

namespace eng {

void WorkerThreads::start(std::function<void()> work) {
    std::vector<Worker> ended;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (it->done->load()) {
            ended.push_back(std::move(*it));
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
    for (Worker& w : ended) {
        w.thread.join();
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([work = std::move(work), done] {
        work();
        done->store(true);
    });
    m_workers.push_back(Worker{std::move(thread), done});
}

void WorkerThreads::joinAll() {
    std::vector<Worker> workers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Taking the list first lets the joins run without the lock; a worker started meanwhile
        // lands in the emptied list and is not waited for.
        workers.swap(m_workers);
    }
    for (Worker& w : workers) {
        w.thread.join();
    }
}

}  // namespace eng
