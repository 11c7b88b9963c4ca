#pragma once
// What an HTTP client's worker calls to carry out one request. The default
// transport is libcurl (CurlHttpTransport); tests may plug in their own.

#include <atomic>
#include <string>
#include <vector>

#include "net/HttpRequest.h"

namespace eng {

struct HttpTransferSettings {
    int connectTimeoutSeconds = 30;
    int readTimeoutSeconds = 60;
    // PEM bundle of trusted authorities; empty = the system's.
    std::string caFile;
};

struct HttpTransferResult {
    bool completed = false;  // no transport error, whatever the status
    long responseCode = 0;
    std::vector<char> body;
    std::vector<std::string> headers;
    std::string error;
};

// A reply whose body passed the request's size cap: a failed transfer with
// no body.
inline void markOverSizeCap(HttpTransferResult& result, size_t cap) {
    result.completed = false;
    result.body.clear();
    result.error = "reply larger than " + std::to_string(cap) + " bytes";
}

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Runs on a worker thread. `cancel` turns true when the client shuts down;
    // a transport should then end the transfer soon. A transport should stop
    // reading past the request's size cap (the client checks it again).
    virtual HttpTransferResult perform(const HttpRequest& request, const HttpTransferSettings& settings,
                                       const std::atomic<bool>& cancel) = 0;
};

}  // namespace eng
