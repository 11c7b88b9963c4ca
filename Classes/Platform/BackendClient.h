#pragma once
// What both backend clients share: one backend call is an HTTPS POST of a
// JSON body to the channel's base URL followed by the function's name, with
// the channel's four header lines in order (content type, application id,
// API key, user agent); the reply reaches the caller's callback on the main
// thread. Success is a completed transfer with status exactly 200, and the
// body is every reply byte. Anything else hands back (false, the request's
// own body, also when that is empty). A client whose channel has no
// backend calls back (false, "") before httpSend returns and sends nothing.
//
// The connect and read time-outs belong to the HTTP client: 10 s each is
// set just before every send. Nothing is retried; no key or header is ever
// logged. A reply longer than kMaxReplyBytes is a failure (the transfer is
// cut off there), so no reply holds more memory, or the frame that parses
// it longer, than a real one. A body is sent as well-formed UTF-8: an
// ill-formed byte goes as U+FFFD, with a warning line.

#include <cstddef>
#include <functional>
#include <string>

#include "Platform/NetConfig.h"

namespace eng {
class HttpClient;
class HttpResponse;
}  // namespace eng

class BackendClient {
public:
    using Callback = std::function<void(bool ok, const std::string& body)>;

    static constexpr int kTimeoutSeconds = 10;
    // Far above the longest reply the backend gives (a friend's or the
    // player's level records, a message list: tens of KB).
    static constexpr size_t kMaxReplyBytes = 256 * 1024;

    virtual ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // Main thread. An empty callback is not called; the request is still
    // sent and cleaned up.
    void httpSend(const std::string& function, const std::string& body, const Callback& callback);
    // The completion of every request the clients send (main thread). It
    // needs nothing of the client, so a reply that outlives its client is
    // still handled safely.
    static void onHttpRequestCompleted(eng::HttpClient* client, eng::HttpResponse* response);

    const NetConfig& getNetConfig() const { return m_config; }

protected:
    // Fills the settings of the channel (BaseDefine::getNetConfig).
    BackendClient(eng::HttpClient* client, int channel);

    // The network channel of the runtime configuration; -1 (no backend)
    // before it is loaded.
    static int configuredChannel();

private:
    eng::HttpClient* m_client;
    NetConfig m_config;
};
