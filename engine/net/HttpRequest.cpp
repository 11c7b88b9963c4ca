/*
 * Stores a request's callback, retained target and body bytes for the transfer to read later.
 */
#include "net/HttpRequest.h"

namespace eng {

HttpRequest::~HttpRequest() = default;

void HttpRequest::setResponseCallback(ResponseCallback callback) { setResponseCallback(nullptr, std::move(callback)); }

void HttpRequest::setResponseCallback(Ref* target, ResponseCallback callback) {
    // Replaces any earlier target; the overload without one passes null and so clears it.
    m_target.reset(target);
    m_callback = std::move(callback);
}

void HttpRequest::setRequestData(const char* data, size_t length) {
    if (data == nullptr || length == 0) {
        m_data.clear();
        return;
    }
    m_data.assign(data, data + length);
}

}  // namespace eng
