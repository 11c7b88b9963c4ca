#include "net/HttpRequest.h"

namespace eng {

std::shared_ptr<HttpRequest> HttpRequest::create() { return std::make_shared<HttpRequest>(); }

void HttpRequest::setRequestData(const char* data, size_t length) {
    if (data == nullptr || length == 0) {
        m_data.clear();
        return;
    }
    m_data.assign(data, data + length);
}

}  // namespace eng
