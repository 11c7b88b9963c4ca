#pragma once
// The outcome of one request, handed to its completion callback on the main
// thread. isSucceed() means the transfer completed without a transport error,
// whatever the HTTP status; callers that need 200 check the code themselves.

#include <string>
#include <vector>

#include "net/HttpRequest.h"
#include "object/RefPtr.h"

namespace eng {

class HttpResponse {
public:
    // Retains the request for the response's lifetime.
    explicit HttpResponse(HttpRequest* request) : m_request(request) {}
    HttpResponse(const HttpResponse&) = delete;
    HttpResponse& operator=(const HttpResponse&) = delete;

    HttpRequest* getHttpRequest() const { return m_request.get(); }

    bool isSucceed() const { return m_succeed; }
    void setSucceed(bool succeed) { m_succeed = succeed; }

    long getResponseCode() const { return m_responseCode; }
    void setResponseCode(long code) { m_responseCode = code; }

    // Every body byte, NUL bytes included.
    std::vector<char>* getResponseData() { return &m_data; }
    const std::vector<char>& responseData() const { return m_data; }
    void setResponseData(std::vector<char> data) { m_data = std::move(data); }

    // Raw header lines of the final reply, as received.
    const std::vector<std::string>& getResponseHeaders() const { return m_headers; }
    void setResponseHeaders(std::vector<std::string> headers) { m_headers = std::move(headers); }

    // The transport's error text; empty after a completed transfer.
    const char* getErrorBuffer() const { return m_error.c_str(); }
    void setErrorBuffer(const std::string& error) { m_error = error; }

private:
    RefPtr<HttpRequest> m_request;
    bool m_succeed = false;
    long m_responseCode = 0;
    std::vector<char> m_data;
    std::vector<std::string> m_headers;
    std::string m_error;
};

}  // namespace eng
