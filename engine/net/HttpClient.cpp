/*
 * Carries out HTTP requests on background threads and brings each outcome back to the main thread.
 * A queued request goes from send() through the deque to the single worker, which calls perform()
 * and then complete(); an immediate request takes the same two steps on its own thread. The
 * threads and the posted tasks hold Core by shared_ptr, so this state can outlive the client
 * object. One mutex guards the queue, settings, owner and abandoned list, while cancel is atomic
 * so that a running transport can read it without the lock. Shutdown must stop and join the
 * threads before it releases the requests they were using.
 */
#include "net/HttpClient.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "net/CurlHttpTransport.h"
#include "net/CurlSupport.h"
#include "object/RefPtr.h"
#include "net/WorkerThreads.h"

namespace eng {

struct HttpClient::Core {
    mutable std::mutex mutex;
    std::condition_variable wake;
    // Each request with its piece of work on the main-thread queue.
    std::deque<std::pair<HttpRequest*, MainThreadQueue::Ticket>> queue;
    // Guarded by mutex; each entry still carries the reference taken by send() or sendImmediate(),
    // which the destructor gives back after the joins.
    std::vector<HttpRequest*> abandoned;  // taken by a worker, never completed
    bool stopping = false;
    std::atomic<bool> cancel{false};
    HttpClient* owner = nullptr;  // cleared when the client is destroyed
    int connectTimeout = 30;
    int readTimeout = 60;
    std::string caFile;
    std::shared_ptr<HttpTransport> transport = std::make_shared<CurlHttpTransport>();
    std::thread worker;
    WorkerThreads immediates;

    // Reads the settings in force now and runs one transfer (worker side).
    HttpTransferResult perform(const HttpRequest& request) {
        HttpTransferSettings settings;
        std::shared_ptr<HttpTransport> used;
        {
            // The lock covers just the copying of the settings, not the transfer, so setters and
            // send() do not wait for the network. The shared_ptr copy keeps this transport alive
            // if setTransport() replaces it meanwhile.
            std::lock_guard<std::mutex> lock(mutex);
            settings.connectTimeoutSeconds = connectTimeout;
            settings.readTimeoutSeconds = readTimeout;
            settings.caFile = caFile;
            used = transport;
        }
        HttpTransferResult result = used->perform(request, settings, cancel);
        const size_t cap = request.getMaxResponseSize();
        // The cap is inclusive: with a cap of 100, a body of 100 bytes passes and one of 101
        // becomes a failed result with no body. Zero turns the check off.
        if (cap > 0 && result.body.size() > cap) {
            markOverSizeCap(result, cap);
        }
        return result;
    }

    // Hands the outcome to the main thread; the callback runs there.
    static void complete(const std::shared_ptr<Core>& core, HttpRequest* request, HttpTransferResult result) {
        if (!result.completed) {
            Log::write(LogLevel::Warn, "http", "request to %s failed: %s",
                       CurlSupport::urlForLog(request->getUrl()).c_str(), result.error.c_str());
        }
        // The request's reference (taken by send) goes with the task, so a
        // task dropped unrun (the queue cleared at shutdown) still lets go
        // of it.
        RefPtr<HttpRequest> held(request);
        // This gives back the reference from send() after the RefPtr has taken its own. In the
        // reverse order a caller that had already released its reference would leave the count at
        // zero and the request destroyed before the task is posted.
        request->release();
        MainThreadQueue::instance().post([core, held = std::move(held), result = std::move(result)]() mutable {
            HttpResponse response(held.get());
            response.setSucceed(result.completed);
            response.setResponseCode(result.responseCode);
            response.setResponseData(std::move(result.body));
            response.setResponseHeaders(std::move(result.headers));
            response.setErrorBuffer(result.error);
            HttpClient* client = nullptr;
            {
                // The owner is read when the task runs, not when it is posted, so a completion
                // that runs after the client's destruction passes a null client to the callback.
                // The lock ends before the callback, which may therefore call send() or a setter
                // without deadlock.
                std::lock_guard<std::mutex> lock(core->mutex);
                client = core->owner;
            }
            // A copy: the callback may replace itself on the request.
            HttpRequest::ResponseCallback callback = held->getResponseCallback();
            if (callback) {
                callback(client, &response);
            }
        });
    }

    void abandon(HttpRequest* request) {
        std::lock_guard<std::mutex> lock(mutex);
        abandoned.push_back(request);
    }

    static void run(const std::shared_ptr<Core>& core) {
        for (;;) {
            HttpRequest* request = nullptr;
            MainThreadQueue::Ticket work = 0;
            {
                std::unique_lock<std::mutex> lock(core->mutex);
                // The predicate covers spurious wake-ups and a notification sent before the wait
                // began. Stopping is tested first below, so shutdown wins over requests still in
                // the queue.
                core->wake.wait(lock, [&] { return core->stopping || !core->queue.empty(); });
                if (core->stopping) {
                    return;
                }
                std::tie(request, work) = core->queue.front();
                core->queue.pop_front();
            }
            // The scope object holds the ticket until the end of this iteration, so it spans both
            // the transfer and the posting of its completion.
            const MainThreadQueue::WorkScope scope(work);
            HttpTransferResult result = core->perform(*request);
            // After cancellation even a finished result is discarded: the request goes to the
            // abandoned list without a callback, and the destructor releases it.
            if (core->cancel.load()) {
                core->abandon(request);
                return;
            }
            complete(core, request, std::move(result));
        }
    }
};

HttpClient* HttpClient::getInstance() {
    // Allocated on the heap and not deleted here, so no destructor joins threads during static
    // destruction at process exit.
    static HttpClient* shared = new HttpClient();
    return shared;
}

std::unique_ptr<HttpClient> HttpClient::create() { return std::unique_ptr<HttpClient>(new HttpClient()); }

HttpClient::HttpClient() : m_core(std::make_shared<Core>()) {
    // The owner is set before the thread starts, so this write needs no lock. The thread captures
    // Core and not the client.
    m_core->owner = this;
    std::shared_ptr<Core> core = m_core;
    m_core->worker = std::thread([core] { Core::run(core); });
}

HttpClient::~HttpClient() {
    std::vector<HttpRequest*> dropped;
    {
        std::lock_guard<std::mutex> lock(m_core->mutex);
        // Set under the mutex so that the worker cannot test its predicate, miss the change and
        // then sleep through the notification.
        m_core->stopping = true;
        m_core->owner = nullptr;
        for (const auto& [request, work] : m_core->queue) {
            dropped.push_back(request);
            // A queued request has no WorkScope yet, so its ticket must be ended here.
            MainThreadQueue::instance().endWork(work);
        }
        m_core->queue.clear();
    }
    // This comes before the joins, because a transfer in progress learns of the shutdown through
    // this flag; without it the joins could last as long as the transfer.
    m_core->cancel.store(true);
    m_core->wake.notify_all();
    if (m_core->worker.joinable()) {
        m_core->worker.join();
    }
    m_core->immediates.joinAll();
    if (!dropped.empty()) {
        Log::write(LogLevel::Warn, "http", "client destroyed with %zu queued requests; they are dropped",
                   dropped.size());
    }
    {
        // Read after the joins, when no thread can add another entry. The count logged above
        // therefore covers queued requests and not aborted transfers.
        std::lock_guard<std::mutex> lock(m_core->mutex);
        dropped.insert(dropped.end(), m_core->abandoned.begin(), m_core->abandoned.end());
        m_core->abandoned.clear();
    }
    // Releasing happens outside the mutex, since a last release destroys the request along with
    // its callback and whatever that captured.
    for (HttpRequest* request : dropped) {
        request->release();
    }
}

void HttpClient::send(HttpRequest* request) {
    if (request == nullptr) {
        return;
    }
    // The reference is taken before the request becomes visible to the worker, which may finish
    // with it before send() returns.
    request->retain();
    const MainThreadQueue::Ticket work = MainThreadQueue::instance().beginWork();
    {
        std::lock_guard<std::mutex> lock(m_core->mutex);
        m_core->queue.emplace_back(request, work);
    }
    m_core->wake.notify_one();
}

void HttpClient::sendImmediate(HttpRequest* request) {
    if (request == nullptr) {
        return;
    }
    request->retain();
    std::shared_ptr<Core> core = m_core;
    const MainThreadQueue::Ticket work = MainThreadQueue::instance().beginWork();
    m_core->immediates.start([core, request, work] {
        const MainThreadQueue::WorkScope scope(work);
        HttpTransferResult result = core->perform(*request);
        if (core->cancel.load()) {
            core->abandon(request);
        } else {
            Core::complete(core, request, std::move(result));
        }
    });
}

void HttpClient::setTimeoutForConnect(int seconds) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    m_core->connectTimeout = seconds;
}

int HttpClient::getTimeoutForConnect() const {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    return m_core->connectTimeout;
}

void HttpClient::setTimeoutForRead(int seconds) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    m_core->readTimeout = seconds;
}

int HttpClient::getTimeoutForRead() const {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    return m_core->readTimeout;
}

void HttpClient::setSslCaFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    m_core->caFile = path;
}

std::string HttpClient::getSslCaFile() const {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    return m_core->caFile;
}

void HttpClient::setTransport(std::shared_ptr<HttpTransport> transport) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    m_core->transport = transport ? std::move(transport) : std::make_shared<CurlHttpTransport>();
}

size_t HttpClient::queuedCount() const {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    // The worker pops a request before performing it, so neither the running transfer nor
    // immediate requests are counted.
    return m_core->queue.size();
}

}  // namespace eng
