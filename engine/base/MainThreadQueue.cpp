/*
 * Carries functions from worker threads to the main thread, which runs them in runPending. Posts
 * go to m_queue, while runAndWait puts its calls in m_waited, which is served first. Work is
 * tracked by ticket: beginWork opens an entry, and a WorkScope on the worker ties posts to it and
 * ends it. In lockstep those posts stay with their entry until waitForWork or setLockstep(false)
 * moves them to the queue, instead of arriving as the threads happen to run. One mutex guards the
 * shared state; the current ticket is per thread.
 */
#include "MainThreadQueue.h"

#include <memory>
#include <utility>

#include "base/Log.h"

namespace eng {

namespace {

// The work the calling thread's posts belong to; 0 outside a WorkScope.
thread_local MainThreadQueue::Ticket t_currentWork = 0;

}  // namespace

MainThreadQueue::WorkScope::WorkScope(Ticket ticket) : m_ticket(ticket), m_outer(t_currentWork) {
    MainThreadQueue& queue = MainThreadQueue::instance();
    std::chrono::milliseconds delay{0};
    {
        std::lock_guard<std::mutex> lock(queue.m_mutex);
        // Copied out so that the sleep happens without the lock and other threads can go on
        // posting.
        delay = queue.m_workDelay;
    }
    if (delay.count() > 0) {
        std::this_thread::sleep_for(delay);
    }
    t_currentWork = ticket;
}

MainThreadQueue::WorkScope::~WorkScope() {
    // Gives the thread back to the enclosing scope's ticket, so scopes can nest.
    t_currentWork = m_outer;
    MainThreadQueue::instance().endWork(m_ticket);
}

MainThreadQueue& MainThreadQueue::instance() {
    // Never deleted, so a thread still running at exit does not meet a destroyed queue.
    static MainThreadQueue* q = new MainThreadQueue();
    return *q;
}

MainThreadQueue::MainThreadQueue() : m_mainThread(std::this_thread::get_id()) {}

void MainThreadQueue::post(std::function<void()> fn) {
    if (!fn) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lockstep && t_currentWork != 0) {
        auto work = m_work.find(t_currentWork);
        // A ticket no longer in m_work falls through to the plain queue.
        if (work != m_work.end()) {
            work->second.results.push_back(std::move(fn));
            return;
        }
    }
    m_queue.push_back(std::move(fn));
}

void MainThreadQueue::runAndWait(const std::function<void()>& fn) {
    if (!fn) {
        return;
    }
    // The main thread would wait for itself, so it makes the call directly.
    if (isMainThread()) {
        fn();
        return;
    }
    auto finished = std::make_shared<bool>(false);
    std::function<void()> call = [this, fn, finished] {
        fn();
        std::lock_guard<std::mutex> lock(m_mutex);
        *finished = true;
        m_done.notify_all();
    };
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waited.push_back(std::move(call));
    // Wakes a main thread blocked in waitForWork, which then runs the call; otherwise the worker
    // and the main thread would wait for each other until the timeout.
    m_workChanged.notify_all();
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
    // Shared, because a dropped call stays queued after this function has returned and still reads
    // its stage.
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
    // fn has started and may be using the caller's data, so the bound no longer counts: with a
    // bound of 50 ms and a function that starts at once and takes 80, this returns true after
    // about 80.
    m_done.wait(lock, [&] { return *stage == Stage::Done; });
    return true;
}

size_t MainThreadQueue::runPending() {
    // The batch is taken under the lock and run outside it, so a function may post; what it posts
    // waits for the next call.
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        batch.swap(m_waited);
        for (auto& fn : m_queue) {
            batch.push_back(std::move(fn));
        }
        m_queue.clear();
    }
    for (auto& fn : batch) {
        fn();
    }
    return batch.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Results that lockstep still holds with their work are not counted.
    return m_queue.size() + m_waited.size();
}

// Keeps m_waited, whose callers stay blocked until their function runs, and keeps the tickets, so
// running work can still end.
void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.clear();
    for (auto& entry : m_work) {
        entry.second.results.clear();
    }
}

void MainThreadQueue::setMainThread() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mainThread = std::this_thread::get_id();
}

bool MainThreadQueue::isMainThread() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::this_thread::get_id() == m_mainThread;
}

MainThreadQueue::Ticket MainThreadQueue::beginWork() {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Ticket ticket = m_nextTicket++;
    // Creates the entry, so the work is tracked from here even if its thread has not started yet.
    m_work[ticket];
    return ticket;
}

void MainThreadQueue::endWork(Ticket ticket) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto work = m_work.find(ticket);
    if (work == m_work.end()) {
        return;
    }
    // In lockstep the entry stays, with its results, until queueEndedResultsLocked collects it.
    if (m_lockstep) {
        work->second.ended = true;
    } else {
        for (auto& fn : work->second.results) {
            m_queue.push_back(std::move(fn));
        }
        m_work.erase(work);
    }
    m_workChanged.notify_all();
}

size_t MainThreadQueue::workInFlight() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t running = 0;
    for (const auto& entry : m_work) {
        running += entry.second.ended ? 0 : 1;
    }
    return running;
}

void MainThreadQueue::setLockstep(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lockstep = on;
    if (!on) {
        // Results of work still running follow as they come.
        for (auto& entry : m_work) {
            for (auto& fn : entry.second.results) {
                m_queue.push_back(std::move(fn));
            }
            entry.second.results.clear();
        }
        queueEndedResultsLocked();
    }
}

bool MainThreadQueue::isLockstep() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lockstep;
}

// The caller holds m_mutex. Results go out in the order of m_work, not in the order in which the
// work ended.
void MainThreadQueue::queueEndedResultsLocked() {
    for (auto it = m_work.begin(); it != m_work.end();) {
        if (!it->second.ended) {
            ++it;
            continue;
        }
        for (auto& fn : it->second.results) {
            m_queue.push_back(std::move(fn));
        }
        it = m_work.erase(it);
    }
}

bool MainThreadQueue::waitForWork(double timeoutSeconds) {
    // One deadline for the whole wait, so that a wake-up does not start the time afresh.
    const auto until =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto running = [this] {
        for (const auto& entry : m_work) {
            if (!entry.second.ended) {
                return true;
            }
        }
        return false;
    };
    bool ended = true;
    while (running()) {
        if (!m_waited.empty()) {
            // A worker waits for the main thread: it runs now, outside the lock.
            std::deque<std::function<void()>> waited;
            waited.swap(m_waited);
            // These calls lock m_mutex themselves to report that they are done.
            lock.unlock();
            for (auto& fn : waited) {
                fn();
            }
            lock.lock();
            continue;
        }
        // A timeout counts only if work is still running and no call is waiting, since either may
        // have changed just as the time ran out.
        if (m_workChanged.wait_until(lock, until) == std::cv_status::timeout && running() && m_waited.empty()) {
            ended = false;
            break;
        }
    }
    // Work that did end is delivered after a timeout too; its functions are only queued here and
    // run in runPending.
    queueEndedResultsLocked();
    if (!ended) {
        // A log sink may post to this queue, which would lock m_mutex again.
        lock.unlock();
        Log::write(LogLevel::Warn, "queue", "work still running after %.0f s: the frame goes on without it",
                   timeoutSeconds);
    }
    return ended;
}

void MainThreadQueue::setWorkDelay(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Read when a WorkScope opens, so scopes past that point keep the delay they had.
    m_workDelay = delay;
}

}  // namespace eng
