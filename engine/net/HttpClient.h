#pragma once
// An HTTP client with one worker thread: send() queues requests, the worker
// carries them out one at a time in send order and hands each completion to
// the main thread (MainThreadQueue), where the request's callback runs; one
// client's callbacks therefore run in send order. getInstance() is the shared
// client; create() makes an independent one with a worker of its own.
//
// The connect and read time-outs belong to the client, not to a request: the
// worker reads them when it starts a transfer, so a sender sets them just
// before it sends. HTTPS verifies the certificate and the host name.

#include <atomic>
#include <memory>
#include <string>

#include "net/HttpRequest.h"
#include "net/HttpResponse.h"
#include "net/HttpTransport.h"

namespace eng {

class HttpClient {
public:
    // The shared client, created on first use and kept for the process.
    static HttpClient* getInstance();
    // A second, independent client. Destroying it (on the main thread) stops
    // its worker, aborting a running transfer, and drops what is still
    // queued with one log line; dropped requests get no callback.
    static std::unique_ptr<HttpClient> create();

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread. Queues the request (FIFO) and retains it until its
    // callback has run.
    void send(HttpRequest* request);
    // Main thread. Runs the request at once on a thread of its own, outside
    // the queue; retained the same way.
    void sendImmediate(HttpRequest* request);

    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const;
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const;

    // PEM bundle of trusted authorities for HTTPS; empty = the default.
    void setSslCaFile(const std::string& path);
    std::string getSslCaFile() const;

    // Replaces the transport (null restores libcurl). Requests already
    // running keep the transport they started with.
    void setTransport(std::shared_ptr<HttpTransport> transport);

    // Requests queued and not yet started.
    size_t queuedCount() const;

private:
    struct Core;
    HttpClient();

    std::shared_ptr<Core> m_core;
};

}  // namespace eng
