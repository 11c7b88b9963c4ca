#pragma once
// The default transport: one libcurl easy transfer per request. GET follows
// up to five redirects; POST never follows one. The connect time-out bounds
// the connection, the read time-out the whole transfer.

#include "net/HttpTransport.h"

namespace eng {

class CurlHttpTransport : public HttpTransport {
public:
    HttpTransferResult perform(const HttpRequest& request, const HttpTransferSettings& settings,
                               const std::atomic<bool>& cancel) override;
};

}  // namespace eng
