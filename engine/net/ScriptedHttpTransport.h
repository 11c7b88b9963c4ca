#pragma once
// A transport for tests of code built on HttpClient: replies are scripted per
// URL (exact match) or by a function, can be held back for a number of
// frames, and every request is recorded as the worker received it.
//
//   auto transport = std::make_shared<ScriptedHttpTransport>();
//   transport->reply("https://host/a", {true, 200, bytes("ok")});
//   client->setTransport(transport);
//   ... transport->onFrame() once per frame releases delayed replies ...

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "net/HttpTransport.h"

namespace eng {

class ScriptedHttpTransport : public HttpTransport {
public:
    struct Recorded {
        HttpRequest::Type type = HttpRequest::Type::GET;
        std::string url;
        std::vector<std::string> headers;
        std::vector<char> body;
        std::string tag;
        HttpTransferSettings settings;
    };
    using Responder = std::function<HttpTransferResult(const HttpRequest&)>;

    // Scripted reply for one URL; `delayFrames` frames must pass (onFrame)
    // after the worker took the request before the reply is given.
    void reply(const std::string& url, HttpTransferResult result, int delayFrames = 0);
    // Used for URLs without a scripted reply.
    void setFallback(Responder responder, int delayFrames = 0);

    // One engine frame: releases replies whose delay has run out.
    void onFrame();

    std::vector<Recorded> requests() const;
    // Waits (bounded) until at least `count` requests were received.
    bool waitForRequests(size_t count, int timeoutMs) const;

    HttpTransferResult perform(const HttpRequest& request, const HttpTransferSettings& settings,
                               const std::atomic<bool>& cancel) override;

    // A completed reply with a status and a body.
    static HttpTransferResult completed(long status, const std::string& body);
    // A transport failure with an error text.
    static HttpTransferResult failed(const std::string& error);

private:
    struct Script {
        HttpTransferResult result;
        int delayFrames = 0;
    };

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<std::string, Script> m_scripts;
    Responder m_fallback;
    int m_fallbackDelay = 0;
    unsigned long m_frame = 0;
    std::vector<Recorded> m_requests;
};

}  // namespace eng
