#pragma once
// One HTTP request: method, URL, whole header lines, body bytes, a completion
// callback and the caller's tag and user data. A request is a reference-
// counted engine object: HttpClient::send() retains it until its completion
// callback has run on the main thread, so the caller may release its own
// reference right after sending:
//
//   auto* request = new HttpRequest();
//   request->setUrl(url);
//   request->setResponseCallback([](HttpClient*, HttpResponse* r) { ... });
//   HttpClient::getInstance()->send(request);
//   request->release();
//
// Counts change on the main thread only.

#include <functional>
#include <string>
#include <vector>

#include "object/Ref.h"
#include "object/RefPtr.h"

namespace eng {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };
    using ResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest() = default;
    ~HttpRequest() override;

    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }

    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }

    // Whole header lines, "Name:value", sent in this order.
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }

    // The body bytes (copied; may hold any byte). A GET sends no body.
    void setRequestData(const char* data, size_t length);
    const char* getRequestData() const { return m_data.data(); }
    size_t getRequestDataSize() const { return m_data.size(); }
    const std::vector<char>& requestData() const { return m_data; }

    // Runs on the main thread when the request has ended.
    void setResponseCallback(ResponseCallback callback);
    // The same, with a target the request retains until it is itself
    // destroyed (the completion's receiver outlives the transfer).
    void setResponseCallback(Ref* target, ResponseCallback callback);
    const ResponseCallback& getResponseCallback() const { return m_callback; }
    Ref* getTarget() const { return m_target.get(); }

    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }

    // Not owned; handed back unchanged.
    void setUserData(void* userData) { m_userData = userData; }
    void* getUserData() const { return m_userData; }

    // The most reply-body bytes accepted (0 = no cap). A reply that declares
    // or sends more is aborted and reported as a failed transfer with an
    // empty body.
    void setMaxResponseSize(size_t bytes) { m_maxResponseSize = bytes; }
    size_t getMaxResponseSize() const { return m_maxResponseSize; }

private:
    Type m_type = Type::GET;
    std::string m_url;
    std::vector<std::string> m_headers;
    std::vector<char> m_data;
    ResponseCallback m_callback;
    RefPtr<Ref> m_target;
    std::string m_tag;
    void* m_userData = nullptr;
    size_t m_maxResponseSize = 0;
};

}  // namespace eng
