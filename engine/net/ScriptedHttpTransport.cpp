/*
 * Stands in for the network: perform() records the request, picks the reply for its URL or asks
 * the fallback, then blocks until enough onFrame() calls have passed or the request is cancelled.
 * One mutex guards scripts, requests and the frame counter, and one condition variable wakes both
 * delayed replies and waitForRequests().
 */
#include "net/ScriptedHttpTransport.h"

#include <chrono>

namespace eng {

void ScriptedHttpTransport::reply(const std::string& url, HttpTransferResult result, int delayFrames) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts[url] = Script{std::move(result), delayFrames};
}

void ScriptedHttpTransport::setFallback(Responder responder, int delayFrames) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fallback = std::move(responder);
    m_fallbackDelay = delayFrames;
}

void ScriptedHttpTransport::onFrame() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_frame;
    }
    m_changed.notify_all();
}

std::vector<ScriptedHttpTransport::Recorded> ScriptedHttpTransport::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

bool ScriptedHttpTransport::waitForRequests(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requests.size() >= count; });
}

HttpTransferResult ScriptedHttpTransport::perform(const HttpRequest& request, const HttpTransferSettings& settings,
                                                  const std::atomic<bool>& cancel) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_requests.push_back(Recorded{request.getRequestType(), request.getUrl(), request.getHeaders(),
                                  request.requestData(), request.getTag(), settings});
    m_changed.notify_all();

    HttpTransferResult result;
    int delay = 0;
    auto it = m_scripts.find(request.getUrl());
    if (it != m_scripts.end()) {
        result = it->second.result;
        delay = it->second.delayFrames;
    } else if (m_fallback) {
        // The responder runs with the lock released, so it may call this object's locking methods
        // without deadlock; it is a copy because setFallback() can replace the original meanwhile.
        Responder responder = m_fallback;
        delay = m_fallbackDelay;
        lock.unlock();
        result = responder(request);
        lock.lock();
    } else {
        result = failed("no scripted reply for " + request.getUrl());
    }
    // The delay counts from the frame reached now, after a fallback has run: at frame 5 a delay of
    // 2 is due at frame 7, and a zero or negative delay is due at once.
    unsigned long due = m_frame + static_cast<unsigned long>(delay > 0 ? delay : 0);
    while (m_frame < due && !cancel.load()) {
        // Setting an atomic flag does not wake this wait, so it times out every 20 ms to look at
        // `cancel` again.
        m_changed.wait_for(lock, std::chrono::milliseconds(20));
    }
    if (cancel.load()) {
        return failed("cancelled");
    }
    return result;
}

HttpTransferResult ScriptedHttpTransport::completed(long status, const std::string& body) {
    HttpTransferResult result;
    result.completed = true;
    result.responseCode = status;
    result.body.assign(body.begin(), body.end());
    return result;
}

HttpTransferResult ScriptedHttpTransport::failed(const std::string& error) {
    HttpTransferResult result;
    result.completed = false;
    result.error = error;
    return result;
}

}  // namespace eng
